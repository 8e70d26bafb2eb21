// The keyed item store of local analytics and the JSON adapter: what is refused, what replaces
// what, and bad text that must read as nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "platform/util/cache_data_indexes.h"
#include "platform/util/json.h"

using pqutil::common::CacheDataIndexes;
using pqutil::common::ICacheDataItem;
using pqutil::common::JSON;

namespace {

// The store tests file small Counter items and read them back by store name and index, both as
// pointers and as JSON text; the JSON tests then send text through parse and stringify. An item
// names the store it belongs to and the index it is filed under, and the store checks that name
// before it files, finds or removes anything. Refusals come back as false, null or a null Json
// value and not as exceptions, so the tests check return values and, for parsing, the log.
class Counter : public ICacheDataItem {
 public:
  Counter(std::string store, std::string index, int value)
      : store_(std::move(store)), index_(std::move(index)), value_(value) {}
  std::string Name() const override { return store_; }
  std::string Index() const override { return index_; }
  void SetIndex(std::string index) override { index_ = std::move(index); }
  // The order of these calls is the order of the keys in the expected JSON below. The store's name
  // is not written out.
  void Fields(engine::FieldIO& io) override { io("index", index_)("value", value_); }

 private:
  std::string store_, index_;
  int value_;
};

std::shared_ptr<Counter> Item(const std::string& index, int value,
                              const std::string& store = "events") {
  return std::make_shared<Counter>(store, index, value);
}

TEST(CacheDataIndexesTest, FilesItemsOfItsOwnNameByIndex) {
  CacheDataIndexes store("events");
  EXPECT_TRUE(store.getCacheDataItemList().empty());
  EXPECT_TRUE(store.getJsonCacheDataItemList().empty());
  EXPECT_FALSE(store.addCacheDataItem(nullptr));
  EXPECT_FALSE(store.addCacheDataItem(Item("a", 1, "counters"))) << "an item of another store";

  auto a = Item("a", 1), b = Item("b", 2), a2 = Item("a", 3);
  EXPECT_TRUE(store.addCacheDataItem(a));
  EXPECT_TRUE(store.addCacheDataItem(b));
  EXPECT_TRUE(store.addCacheDataItem(a2)) << "same index replaces";
  EXPECT_EQ(store.Count(), 2u);
  // Comparing shared pointers checks identity: the store returns the very item that was filed, not
  // an equal copy.
  EXPECT_EQ(store.getCacheDataItem("events", "a"), a2);
  // Index a is filed, so the null here is caused by the store name alone.
  EXPECT_EQ(store.getCacheDataItem("counters", "a"), nullptr);
  EXPECT_EQ(store.getCacheDataItem("events", "zz"), nullptr);
  // The replacement keeps the place of the index it replaced.
  const auto list = store.getCacheDataItemList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], a2);
  EXPECT_EQ(list[1], b);
  EXPECT_EQ(store.getJsonCacheDataItemList(),
            (std::vector<std::string>{R"({"index":"a","value":3})", R"({"index":"b","value":2})"}));
}

TEST(CacheDataIndexesTest, RemovesOnlyItsOwnFiledItems) {
  CacheDataIndexes store("events");
  auto a = Item("a", 1);
  store.addCacheDataItem(a);
  EXPECT_FALSE(store.removeCacheDataItem(nullptr));
  EXPECT_FALSE(store.removeCacheDataItem(Item("a", 1, "counters")));
  // The name fits but nothing is filed under the index, so the call reports false and leaves the
  // store as it was.
  EXPECT_FALSE(store.removeCacheDataItem(Item("missing", 1)));
  EXPECT_EQ(store.Count(), 1u);
  // Any item with the same name and index removes what is filed there.
  EXPECT_TRUE(store.removeCacheDataItem(Item("a", 99)));
  EXPECT_EQ(store.getCacheDataItem("events", "a"), nullptr);
  // The item filed under a is already gone, so removing it a second time reports false.
  EXPECT_FALSE(store.removeCacheDataItem(a));
  EXPECT_TRUE(store.getCacheDataItemList().empty());
  // The index may be filed again afterwards.
  EXPECT_TRUE(store.addCacheDataItem(a));
  EXPECT_EQ(store.Count(), 1u);
}

TEST(CacheDataIndexesTest, RemovalGoesThroughTheOverridableStep) {
  class Audited : public CacheDataIndexes {
   public:
    Audited() : CacheDataIndexes("events") {}
    std::vector<std::string> asked;

   protected:
    // Notes the index before passing it on, so a request is recorded even when nothing is filed
    // there.
    bool removeCacheDataItemImpl(const std::string& index) override {
      asked.push_back(index);
      return CacheDataIndexes::removeCacheDataItemImpl(index);
    }
  };
  Audited store;
  store.addCacheDataItem(Item("a", 1));
  EXPECT_TRUE(store.removeCacheDataItem(Item("a", 1)));
  EXPECT_FALSE(store.removeCacheDataItem(Item("b", 1)));
  EXPECT_FALSE(store.removeCacheDataItem(Item("a", 1, "other")));
  // b is listed although it was not filed, because that is found out inside the step. The item of
  // the store other is turned away earlier, or a would appear twice.
  EXPECT_EQ(store.asked, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonTest, ParseReadsDictionariesAndListsAndBadTextAsNothing) {
  // In the raw string the escape reaches the parser as six characters; it comes back as the two
  // UTF-8 bytes C3 A9.
  const engine::Json value = JSON::parse(R"({"name":"caf\u00e9","list":[1,2.5,"x",null]})");
  ASSERT_TRUE(value.is_object());
  EXPECT_EQ(value["name"], "caf\xC3\xA9");
  // The null in the list counts as an element, which makes four.
  EXPECT_EQ(value["list"].size(), 4u);
  EXPECT_EQ(value["list"][1], 2.5);

  engine::LogCapture log;
  EXPECT_TRUE(JSON::parse("").is_null());
  EXPECT_EQ(log.Count("[JSON]"), 0) << "no text is not an error";
  // The inputs are a malformed object, an unclosed list, a string with an invalid byte, a valid
  // value followed by more text, and a cut-off literal.
  for (const char* bad : {"{bad", "[1,2", "\"\xFF\"", "{} trailing", "nul"}) {
    EXPECT_TRUE(JSON::parse(bad).is_null()) << bad;
  }
  // A valid null would also read as null, so only the log shows that all five texts were refused.
  EXPECT_EQ(log.Count("[JSON] parse"), 5);
}

TEST(JsonTest, StringifyWritesCompactTextAndSurvivesInvalidUtf8) {
  const engine::Json value = {{"a", 1}, {"b", {true, "x"}}};
  EXPECT_EQ(JSON::stringify(value), R"({"a":1,"b":[true,"x"]})");
  EXPECT_EQ(JSON::parse(JSON::stringify(value)), value);
  // A device name with a stray byte must not take the whole payload down.
  const engine::Json odd = {{"model",
                             "Phone\xFF"
                             "X"}};
  std::string text;
  // An exception would leave text empty and make the next check pointless, hence ASSERT and not
  // EXPECT.
  ASSERT_NO_THROW(text = JSON::stringify(odd));
  // The byte FF is replaced by EF BF BD, the UTF-8 form of U+FFFD, and the X after it survives.
  EXPECT_EQ(text, "{\"model\":\"Phone\xEF\xBF\xBDX\"}");
}

}  // namespace

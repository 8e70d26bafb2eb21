// Result<T>: what a loader or a service hands back, a value or the failure that stopped it.
//
// Every failure is an Error: the file it came from, the object path and field inside it when
// there are any, what went wrong and what would have been accepted. Text() makes the one line a
// log, a message box or a test reads: "file: object.field: what (accepted: ...)". Loaders inside
// a file throw LoadError (engine/core/fields.h) as they descend; the boundary that opened the
// file catches it once and hands back a Result.
//
//   Result<Solution> r = Solution::Load(path);
//   if (!r) { Log::Error("[GameManager] {}", r.error().Text()); return; }
//   Use(*r);
//
// Status is Result<void>: success carries nothing.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string file;      // the file or resource, "" when none (a service, a command line)
  std::string object;    // path of the object in the file, "" for the file as a whole
  std::string field;     // the field or key, "" when the whole object is wrong
  std::string what;      // what went wrong
  std::string accepted;  // what would have been taken, "" when there is nothing to say

  // An error with only its text (a message already naming its file, a service failure).
  static Error Text(std::string what) { return Error{{}, {}, {}, std::move(what), {}}; }
  static Error InFile(std::string file, std::string what) {
    return Error{std::move(file), {}, {}, std::move(what), {}};
  }
  Error WithFile(std::string f) && {
    file = std::move(f);
    return std::move(*this);
  }

  // "file: object.field: what (accepted: ...)", leaving out the parts that are empty.
  std::string Text() const;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; only on success.
  T& value() & {
    assert(ok() && "Result::value() on a failure: test ok() first");
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok() && "Result::value() on a failure: test ok() first");
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok() && "Result::value() on a failure: test ok() first");
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T value_or(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

  // The failure; only when !ok().
  const Error& error() const {
    assert(!ok() && "Result::error() on a success: test ok() first");
    return std::get<1>(state_);
  }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const {
    assert(!ok() && "Status::error() on a success: test ok() first");
    return *error_;
  }

 private:
  std::optional<Error> error_;
};

using Status = Result<void>;

}  // namespace engine

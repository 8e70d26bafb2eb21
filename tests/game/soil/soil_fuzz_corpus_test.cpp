// The soil fuzz corpus, replayed in every build.
#include "tests/support/fuzz_corpus.h"

// The entry is compiled into this program as well; the fuzz folder is its single home.
#include "fuzz/soil_dig_fuzz.cpp"

namespace {

TEST(SoilFuzzCorpus, EverySavedInputDigsSafely) {
  kavro_test::ReplayFuzzCorpus("soil", kavro_fuzz::RunSoilDigInput, 4);
}

}  // namespace

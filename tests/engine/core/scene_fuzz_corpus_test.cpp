// The scene file fuzz corpus, replayed in every build.
#include "tests/support/fuzz_corpus.h"

// The entry is compiled into this program as well; the fuzz folder is its single home.
#include "fuzz/scene_file_fuzz.cpp"

namespace {

TEST(SceneFuzzCorpus, EverySavedInputLoadsOrFailsWithALoadError) {
  kavro_test::ReplayFuzzCorpus("scene", kavro_fuzz::RunSceneFileInput, 8);
}

}  // namespace

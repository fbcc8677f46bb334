// Fuzz target for every reader of outside input: the player document, the preferences file, the
// configuration record, the comma-separated lists and a level map. The first byte of an input
// picks the reader, the rest is its text.
//
// Two ways to run it, both in a sanitizer build (any crash, leak, hang or undefined behaviour is a
// finding):
// - a deterministic mutation driver over the shipped data and built-in samples, with any compiler:
//     build/<dir>/bin/fuzz_readers --runs 100000 [--seed N] [--data DIR]
// - libFuzzer, with clang, the whole game instrumented for coverage:
//     CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DMAHJONG_SANITIZE=ON \
//         -DMAHJONG_LIBFUZZER=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
//     cmake --build build/fuzz --target fuzz_readers
//     build/fuzz/bin/fuzz_readers -max_len=200000 -timeout=10 CORPUS_FOLDER
//   (seed the corpus with data files, each prefixed by the reader's byte below).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/d_map_data.h"
#include "catalogue/d_data_configure.h"
#include "catalogue/string_helper.h"
#include "catalogue/utility_file.h"
#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "player/d_tool_ads_per_day.h"
#include "player/m_data.h"
#include "player/player_document.h"
#include "player/storing_data.h"

namespace {

namespace fs = std::filesystem;

// The values are the selector bytes of the input format, 0 for PlayerDoc up to 6 for StartUp. A
// new reader goes just before ReaderCount, which must stay last because it serves as the modulus.
// Inserting one earlier renumbers the rest and sends existing corpus files to a different reader.
enum Reader : uint8_t { PlayerDoc, PrefsFile, Configuration, ListText, Map, ToolEntry, StartUp, ReaderCount };

// The folder is created on the first call and the same path is returned afterwards. The process id
// in its name keeps fuzzers running side by side from emptying each other's folder.
const fs::path& ScratchFolder() {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("fuzz_readers_" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

// Runs one reader over the text and throws its results away: malformed text is expected, so a
// refusal is a normal outcome. Follow-up calls on a parsed document or map run only when the read
// reports ok.
void ReadOne(Reader reader, std::string_view text) {
  switch (reader) {
    case PlayerDoc: {
      MData d;
      if (PlayerDocument::Read(text, d).ok()) {
        // Accepted documents go on through initialisation, writing and the star total, because odd
        // values that parse well can still upset the code that uses them.
        d.Init();
        (void)PlayerDocument::Write(d);
        (void)d.CalcTotalStar();
      }
      break;
    }
    case PrefsFile: {
      const fs::path folder = ScratchFolder();
      // Files left by the previous input are removed so that the result depends on this input
      // alone.
      for (auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
      // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
      // the file before Open reads it.
      std::ofstream(folder / "prefs.json", std::ios::binary) << text;
      // Preferences are shared by the whole process. They are reset before use to drop an earlier
      // input's values, and again afterwards so that this folder's values do not reach the next
      // reader.
      engine::Preferences::ResetForTests();
      engine::Preferences::Open(folder.string());
      (void)engine::Preferences::GetString("MKey", "");
      engine::Preferences::ResetForTests();
      break;
    }
    case Configuration: {
      DDataConfigure c;
      (void)engine::ReadJson(text, c);
      break;
    }
    case ListText: {
      // Each decoded cell goes through all five conversions below, whatever its column was meant
      // to hold.
      auto rows = Vornik::UtilityFile::Decode(text);
      for (const auto& row : rows)
        for (const auto& cell : row) {
          (void)Vornik::StringHelper::ConvertToInt(cell, 10, 0);
          (void)Vornik::StringHelper::ConvertToUInt32(cell, 10, 0);
          (void)Vornik::StringHelper::ConvertToFloat(cell);
          (void)Vornik::StringHelper::ConvertToBoolean(cell);
          (void)Vornik::StringHelper::ConvertOffsetData(cell, ',');
        }
      break;
    }
    case Map: {
      DMapData map;
      if (engine::ReadJson(text, map).ok()) (void)map.FindCellOutsideGrid();
      break;
    }
    case ToolEntry: {
      DToolAdsPerDay entry;
      (void)engine::ReadJson(text, entry);
      break;
    }
    case StartUp: {
      // The whole start-up load over a stored document, with its roll-overs and saves.
      engine::Preferences::ResetForTests();
      // The same text is stored under both keys, so a single input can serve as the player
      // document and as the stored Hint entry.
      engine::Preferences::SetString(StoringData::MKey, std::string(text));
      engine::Preferences::SetString("ToolAdsPerDayHint", std::string(text));
      StoringData::LoadData();
      StoringData::RecordToolAdsPerDay(EObjectType::Hint);
      // The loaded player data is global too, so it is dropped before the next input.
      StoringData::Data.reset();
      engine::Preferences::ResetForTests();
      break;
    }
    default:
      break;
  }
}

}  // namespace

// libFuzzer looks this function up by its unmangled name, hence the C linkage. The main below
// calls it as well, so both ways of running take the same path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static's initialiser runs once, so logging is silenced at the first input and the call is
  // not repeated.
  static const bool quiet = [] {
    engine::Log::SetStderr(false);
    return true;
  }();
  (void)quiet;
  // Without this check data[0] would be read out of bounds and size - 1 would wrap around to a
  // huge length.
  if (size == 0) return 0;
  // The modulo makes any byte a valid choice: 9 % 7 is 2, the Configuration reader. The view
  // points into the caller's buffer and carries its own length, so readers must not count on a
  // terminating zero.
  ReadOne(static_cast<Reader>(data[0] % ReaderCount), std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}

#ifndef MAHJONG_LIBFUZZER

namespace {

// Binary mode keeps line ends as they are stored. A file that cannot be opened gives an empty
// string.
std::string ReadFileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Seed {
  Reader reader;
  std::string text;
};

// The built-in samples come first, so the list is never empty, which main relies on when it takes
// a remainder by its size. Data files are added if present. A run repeats for a given --seed only
// over the same list of seeds.
std::vector<Seed> Seeds(const std::string& dataDir) {
  std::vector<Seed> seeds = {
      {PlayerDoc, R"({"BoolData":{"Keys":["Music"],"Values":[false]},"Bool_Keys":["Music"],"Bool_Values":[false],)"
                  R"("Int_Keys":["Gold","LastLoginDate"],"Int_Values":[120,1766484000],"Float_Keys":["v"],"Float_Values":[0.5],)"
                  R"("Double_Keys":["DailyAdsCoinStamp"],"Double_Values":[1766484000.5],"String_Keys":["n"],"String_Values":["x"],)"
                  R"("List_Stage_Level_Save_Data":[{"MapData":{"MapName":"","ListLayerData":[],"ListMahJongTypes":[],"MaxRow":0,)"
                  R"("MaxCol":0,"SecondStar":0.0,"ThreeStar":0.0,"LockMiddle":false},"LevelTime":30.5,"StageID":"p","LevelNum":0,)"
                  R"("StarNum":3,"IsLock":false,"useToolCount":0,"Reward":true}],"DailyAdsReward":{"Value":1,"Time":1766484000},)"
                  R"("DictToolAdsPerDay":{"ListKey":["Hint"],"StoreKey":"ToolAdsPerDay"}})"},
      {PrefsFile, "{\n\t\"Format\": 1,\n\t\"Values\": {\n\t\t\"Coins\": {\"int\": 20},\n\t\t\"V\": {\"float\": \"nan\"},\n\t\t\"MKey\": {\"string\": \"{}\"}\n\t}\n}\n"},
      {ToolEntry, R"({"ObjectType":2,"Value":1,"Time":1766484000})"},
      {ListText, "ID,LevelName,ConfigurePath,UnlockStar,UnlockPrice\r\nspring,Spring,Map/Level_Spring,0,0\r\n\"a,\"\"b\",c\r\n"},
  };
  // Index 0 has to remain the player document, since the start-up reader loads the same kind of
  // text.
  seeds.push_back({StartUp, seeds[0].text});
  std::error_code ec;
  const fs::path root(dataDir);
  if (fs::exists(root / "Data/Data.json", ec)) seeds.push_back({Configuration, ReadFileText(root / "Data/Data.json")});
  int maps = 0, lists = 0;
  // With an error code instead of exceptions, a missing folder or a failed step simply ends the
  // walk.
  for (fs::recursive_directory_iterator it(root / "Map", ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == ".json" && maps < 4) {
      seeds.push_back({Map, ReadFileText(p)});
      ++maps;
    }
  }
  for (fs::recursive_directory_iterator it(root / "Config", ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if ((p.extension() == ".csv" || p.extension() == ".txt") && lists < 4) {
      seeds.push_back({ListText, ReadFileText(p)});
      ++lists;
    }
  }
  return seeds;
}

// Fragments that readers have tripped on: numbers no double holds, deep nesting, long blank runs,
// broken escapes and UTF-8, the store's reserved keys.
const char* const kTokens[] = {"1e400", "-1e400", "1e-400", "99999999999999999999", "-2147483649", "2147483647",
                               "null", "true", "\"\"", "\"\\u0000\"", "\"\\ud800\"", "\xff\xfe", "[[[[[[[[", "]]]]",
                               "{\"a\":", "}", ",", ":", "\"MKey\"", "\"MKey_Broken\"", "\"StoreKey\":\"MKey\"",
                               "\"StarNum\":2147483647", "\r\n", "\n", "\"", "        ", "0.0", "-0"};

// Applies one to four random edits to its own copy of the text. All randomness comes from the
// caller's generator, and every edit copes with text that an earlier one has emptied.
std::string Mutate(std::string text, std::mt19937_64& rng) {
  // Gives 0 to n - 1, and 0 for n = 0, where the remainder would be undefined.
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  int steps = 1 + static_cast<int>(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    switch (rng() % 8) {
      case 0:  // flip a bit
        if (!text.empty()) text[pick(text.size())] ^= static_cast<char>(1 << (rng() % 8));
        break;
      case 1:  // set a byte
        if (!text.empty()) text[pick(text.size())] = static_cast<char>(rng() % 256);
        break;
      case 2:  // drop a run
        if (!text.empty()) {
          size_t at = pick(text.size());
          // The run is 1 to 64 bytes long and stays inside the text: at position 7 of 10 bytes it
          // removes 1 to 3.
          text.erase(at, 1 + pick(std::min<size_t>(64, text.size() - at)));
        }
        break;
      case 3:  // insert a token
        // The + 1 lets the token land after the last byte too.
        text.insert(pick(text.size() + 1), kTokens[pick(std::size(kTokens))]);
        break;
      case 4: {  // replace a number-looking run with a token
        // The search may begin inside a number: in [120,5] from position 2 only "20" is replaced
        // and the 1 stays in front of the token. If no digit follows, the text is left alone.
        size_t at = text.find_first_of("0123456789", pick(text.size() + 1));
        if (at != std::string::npos) {
          size_t end = text.find_first_not_of("0123456789.eE+-", at);
          // pick(6) draws from the first six tokens, so the numbers must stay at the head of
          // kTokens.
          text.replace(at, (end == std::string::npos ? text.size() : end) - at, kTokens[pick(6)]);
        }
        break;
      }
      case 5: {  // repeat a piece
        if (text.empty()) break;
        size_t at = pick(text.size());
        std::string piece = text.substr(at, 1 + pick(32));
        // One time in four the limit is 2000 copies instead of 8. With pieces of at most 32 bytes,
        // a run reaches 64000 bytes at most.
        int times = 1 + static_cast<int>(pick(rng() % 4 == 0 ? 2000 : 8));
        std::string run;
        for (int i = 0; i < times && run.size() < 200000; ++i) run += piece;
        text.insert(at, run);
        break;
      }
      case 6:  // deep nesting
        // Only openers are inserted, usually up to 80 and one time in eight up to 6000, to
        // exercise recursion depth.
        text.insert(pick(text.size() + 1), std::string(1 + pick(rng() % 8 == 0 ? 6000 : 80), rng() % 2 ? '[' : '{'));
        break;
      default:  // cut short
        text.resize(pick(text.size() + 1));
        break;
    }
  }
  // Repeats and nesting can pile up over several steps, so the final length is capped.
  if (text.size() > 1000000) text.resize(1000000);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  long long runs = 100000;
  uint64_t seed = 1;
  std::string dataDir = MAHJONG_DEFAULT_DATA_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last without its value fails this test and ends at the usage message.
    if (a == "--runs" && i + 1 < argc) runs = std::atoll(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--data" && i + 1 < argc) dataDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--runs N] [--seed N] [--data DIR]\n", argv[0]);
      return 2;
    }
  }
  std::vector<Seed> seeds = Seeds(dataDir);
  std::mt19937_64 rng(seed);
  for (long long n = 0; n < runs; ++n) {
    const Seed& s = seeds[static_cast<size_t>(rng() % seeds.size())];
    // One input in sixteen gets a randomly chosen reader, so text shaped for one format also
    // reaches the others.
    std::string input(1, static_cast<char>(rng() % 16 == 0 ? static_cast<unsigned>(rng() % ReaderCount) : static_cast<unsigned>(s.reader)));
    // The first pass sends each seed unchanged, as long as runs allows. Mutation starts after
    // that.
    input += n < static_cast<long long>(seeds.size()) ? seeds[static_cast<size_t>(n)].text : Mutate(s.text, rng);
    // The byte chosen above belongs to another, random seed, so an unchanged seed gets its own
    // reader back.
    if (n < static_cast<long long>(seeds.size())) input[0] = static_cast<char>(seeds[static_cast<size_t>(n)].reader);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    if ((n + 1) % 10000 == 0) std::fprintf(stderr, "fuzz_readers: %lld inputs\n", n + 1);
  }
  std::error_code ec;
  // If no preferences input was run, this call creates the folder just to remove it. A failure to
  // delete is ignored.
  fs::remove_all(ScratchFolder(), ec);
  // A crash or an uncaught exception ends the process before this line is reached.
  std::printf("fuzz_readers: %lld inputs from %zu seeds, seed %llu: no faults\n", runs, seeds.size(),
              static_cast<unsigned long long>(seed));
  return 0;
}

#endif

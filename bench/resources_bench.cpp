// The resource service's asset table: reading a package configuration of 10,000 assets (the object
// stream parsed and the look-up built), and writing one.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "resources/asset_data_table.h"
#include "resources/serialize_helper.h"

namespace {

// Builds the table once and keeps its path in a static, so a later call returns that same file
// whatever count it asks for. The count must be at least 20, because a % bundles divides by assets
// / 20; 10,000 assets give 500 bundles of 20 assets each.
std::string TableFile(int assets) {
  static std::string path;
  if (!path.empty()) return path;
  path = (std::filesystem::temp_directory_path() / "mahjong_bench_table.bin").string();
  DAdodaDuda::AssetDataPackage p("ui", "ui", 1);
  int bundles = assets / 20;
  for (int b = 0; b < bundles; ++b) {
    p.AddABName("ui/bundle_" + std::to_string(b), {"ui/bundle_0"}, "0123456789abcdef0123456789abcdef", 4096 + b, 638400000000000000LL + b);
  }
  for (int a = 0; (int)p.assetDataList().size() < assets; ++a) {
    p.AddAssetData(DAdodaDuda::AssetData("Assets/UI/asset_" + std::to_string(a) + ".png", a % bundles, 1));
  }
  nrbf::Document doc = p.GetSerializeData().ToDocument();
  SerializeHelper::SerializeBinary(path, &doc);
  return path;
}

void BM_Resources_ReadTable10000(benchmark::State& state) {
  std::string file = TableFile(10000);
  for (auto _ : state) {
    // A new table for each pass makes the load start from nothing; building and destroying it are
    // part of the measured time.
    DAdodaDuda::AssetDataTable t;
    t.LoadPackageFromFile(file);
    benchmark::DoNotOptimize(t.allAssetDataPackages().front()->assetDataList().size());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_Resources_ReadTable10000)->Unit(benchmark::kMillisecond);

void BM_Resources_WriteTable10000(benchmark::State& state) {
  DAdodaDuda::AssetDataTable t;
  t.LoadPackageFromFile(TableFile(10000));
  // Taken once before the loop, so the measured work is the conversion to a document and the
  // writing of its bytes.
  auto data = t.allAssetDataPackages().front()->GetSerializeData();
  for (auto _ : state) {
    auto bytes = nrbf::Write(data.ToDocument());
    benchmark::DoNotOptimize(bytes.bytes->size());
  }
}
BENCHMARK(BM_Resources_WriteTable10000)->Unit(benchmark::kMillisecond);

}  // namespace

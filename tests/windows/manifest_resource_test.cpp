// Guards the manifest that Windows applies when the host loads the module:
// it must be the DLL's manifest resource (RT_MANIFEST id 2; id 1 belongs to
// executables and is not read from a DLL), the only one, and must ask to run
// as the invoker, so that loading the plug-in never asks for elevation.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// RT_MANIFEST and ISOLATIONAWARE_MANIFEST_RESOURCE_ID, in their wide forms.
const LPCWSTR kManifestType = MAKEINTRESOURCEW(24);
constexpr ULONG_PTR kDllManifestId = 2;

// Adds one resource's integer id (0 for a named one) to the vector at ids.
BOOL CALLBACK CollectId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
  reinterpret_cast<std::vector<ULONG_PTR>*>(ids)->push_back(
      IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0);
  return TRUE;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The module under test mapped as a data file: its resources are readable,
// none of its code runs.
class ManifestResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = ZT_MODULE_PATH;
    const std::wstring widePath(path.begin(), path.end());
    module_ = LoadLibraryExW(widePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << "cannot map " << path << " (error " << GetLastError() << ")";
  }

  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  std::string Manifest() {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(kDllManifestId), kManifestType);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes == nullptr ? std::string() : std::string(bytes, SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
};

TEST_F(ManifestResourceTest, TheOnlyManifestIsTheDllManifest) {
  std::vector<ULONG_PTR> ids;
  EnumResourceNamesW(module_, kManifestType, CollectId, reinterpret_cast<LONG_PTR>(&ids));
  EXPECT_EQ(ids, std::vector<ULONG_PTR>{kDllManifestId});
}

TEST_F(ManifestResourceTest, AsksToRunAsTheInvoker) {
  const std::string manifest = Manifest();
  ASSERT_FALSE(manifest.empty()) << "no manifest at RT_MANIFEST id 2";
  EXPECT_EQ(Count(manifest, "<requestedExecutionLevel "), 1u) << manifest;
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos)
      << manifest;
  EXPECT_EQ(manifest.find("uiAccess=\"true\""), std::string::npos) << manifest;
}

}  // namespace

// Guards the module's version information as Windows reads it back: the
// fixed numbers that file properties show and installers compare, and the
// texts that name the plug-in, looked up under the language and code page
// that the resource itself declares. Both the numbers and the version texts
// must be the project's version, the one number the build holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const char* text) { return std::wstring(text, text + std::strlen(text)); }

// The version resource of the module under test, as GetFileVersionInfoW
// copies it out of the file.
class VersionInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring path = Widen(ZT_MODULE_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_NE(size, 0u) << "no version information in " << ZT_MODULE_PATH << " (error "
                        << GetLastError() << ")";
    block_.resize(size);
    ASSERT_NE(GetFileVersionInfoW(path.c_str(), 0, size, block_.data()), 0);
  }

  // The value at subBlock, or null when the resource has none.
  const void* Query(const std::wstring& subBlock, UINT* length) {
    void* value = nullptr;
    if (VerQueryValueW(block_.data(), subBlock.c_str(), &value, length) == 0) return nullptr;
    return value;
  }

  // The string table that the first translation names, as the sub-block path
  // prefix "\StringFileInfo\llllcccc\"; empty when there is no translation.
  std::wstring StringTable() {
    UINT length = 0;
    const auto* pairs = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", &length));
    if (pairs == nullptr || length < 2 * sizeof(WORD)) return {};
    wchar_t name[32];
    swprintf(name, 32, L"\\StringFileInfo\\%04x%04x\\", pairs[0], pairs[1]);
    return name;
  }

  std::vector<unsigned char> block_;
};

TEST_F(VersionInfoTest, FixedNumbersAreTheProjectVersion) {
  UINT length = 0;
  const void* value = Query(L"\\", &length);
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO info;
  std::memcpy(&info, value, sizeof info);
  EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
  const DWORD high = MAKELONG(ZT_VERSION_MINOR, ZT_VERSION_MAJOR);
  const DWORD low = MAKELONG(ZT_VERSION_TWEAK, ZT_VERSION_PATCH);
  EXPECT_EQ(info.dwFileVersionMS, high);
  EXPECT_EQ(info.dwFileVersionLS, low);
  EXPECT_EQ(info.dwProductVersionMS, high);
  EXPECT_EQ(info.dwProductVersionLS, low);
  EXPECT_EQ(info.dwFileType, static_cast<DWORD>(VFT_DLL));
  EXPECT_EQ(info.dwFileFlags & info.dwFileFlagsMask, 0u) << "marked debug, pre-release or patched";
}

TEST_F(VersionInfoTest, TextsNameThePluginAndItsFile) {
  const std::wstring table = StringTable();
  ASSERT_FALSE(table.empty()) << "no translation declared";
  const std::wstring version = Widen(ZT_VERSION_TEXT);
  const struct {
    const wchar_t* name;
    std::wstring expected;
  } texts[] = {
      {L"FileDescription", L"Zenk Tonvex plug-in for Finale(R)"},
      {L"ProductName", L"Zenk Tonvex"},
      {L"FileVersion", version},
      {L"ProductVersion", version},
      {L"OriginalFilename", L"zenktonvex64.fxt"},
      {L"InternalName", L"zenktonvex64.fxt"},
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(table + text.name);
    UINT length = 0;
    const auto* value = static_cast<const wchar_t*>(Query(table + text.name, &length));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::wstring(value), text.expected);
  }
}

}  // namespace

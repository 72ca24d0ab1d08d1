// Guards the rewriting of a loaded module's import: only a function that the
// module imports by name from the named library is redirected (the library's
// name in any case), the module's own calls then reach the replacement with
// their arguments unchanged, and nothing is redirected without a module.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "hostprogram/session/HostWindow.h"
#include "hostprogram/session/ModuleLoader.h"

namespace {

// What the replacement message box last received, and how often it was called.
struct SeenBox {
  int calls = 0;
  void* owner = nullptr;
  std::u16string title;
  uint32_t type = 0;
};

SeenBox& Seen() {
  static SeenBox seen;
  return seen;
}

// Stands in for MessageBoxW. text and title: the module's zero-terminated
// UTF-16, read during the call; owner is not owned.
int32_t ZT_CALL RecordingBox(void* owner, const char16_t* /*text*/, const char16_t* title,
                             uint32_t type) {
  Seen() = {Seen().calls + 1, owner, title, type};
  return IDOK;
}

void* Replacement() { return reinterpret_cast<void*>(&RecordingBox); }

// The built module, loaded by path with its entry points found.
class ImportRedirectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Seen() = {};
    ASSERT_TRUE(loader_.Load(ZT_MODULE_PATH)) << loader_.Error();
  }

  hostprogram::ModuleLoader loader_;
};

TEST_F(ImportRedirectTest, OnlyAnImportedFunctionOfTheNamedLibraryIsRedirected) {
  const struct {
    const char* library;
    const char* function;
    bool redirected;
  } cases[] = {
      {"kernel32.dll", "MessageBoxW", false}, {"user32.dll", "MessageBoxA", false},
      {"user32", "MessageBoxW", false},       {"USER32.DLL", "MessageBoxW", true},
      {"user32.dll", "MessageBoxW", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.library) + "!" + c.function);
    EXPECT_EQ(loader_.RedirectImport(c.library, c.function, Replacement()), c.redirected);
  }
}

TEST_F(ImportRedirectTest, TheModulesCallReachesTheReplacementUnchanged) {
  ASSERT_TRUE(loader_.RedirectImport("user32.dll", "MessageBoxW", Replacement()));
  const hostprogram::HostWindow window;
  ASSERT_NE(window.Handle(), nullptr);
  uint8_t region[hostabi::region_record::kSize] = {};
  rec::PutI16(region, hostabi::region_record::kEndSlot, 2);
  loader_.EntryPoints().invoke(window.Handle(), 0, region);
  EXPECT_EQ(Seen().calls, 1);
  EXPECT_EQ(Seen().owner, window.Handle());
  EXPECT_EQ(Seen().title, u"Source Set Error");
  EXPECT_EQ(Seen().type, static_cast<uint32_t>(MB_ICONERROR | MB_OK));
}

TEST(ImportRedirectWithoutModuleTest, NothingIsRedirected) {
  hostprogram::ModuleLoader loader;
  EXPECT_FALSE(loader.RedirectImport("user32.dll", "MessageBoxW", Replacement()));
}

}  // namespace

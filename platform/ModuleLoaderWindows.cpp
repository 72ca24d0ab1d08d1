// Loading a module on Windows: LoadLibraryW, GetProcAddress and FreeLibrary.
#include <windows.h>

#include "platform/ModuleLoader.h"

namespace platform {

namespace {

// Converts in two calls: the first measures, the second fills. The length -1 makes both count the
// terminating zero, so "ab" measures 3 and is cut back to 2 at the end; without that cut the
// string would carry a stray zero. A failed measurement yields an empty string.
std::wstring Widen(const std::string& text) {
  const int count = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), count);
  wide.resize(static_cast<size_t>(count - 1));
  return wide;
}

std::string Narrow(const std::wstring& text) {
  const int count =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string narrow(static_cast<size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), count, nullptr, nullptr);
  narrow.resize(static_cast<size_t>(count - 1));
  return narrow;
}

}  // namespace

// Returns null on failure and writes error only then; after a success error keeps its earlier
// content.
void* ModuleLoader::Open(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryW(Widen(path).c_str());
  if (module == nullptr) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  }
  return reinterpret_cast<void*>(module);
}

void* ModuleLoader::Symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void ModuleLoader::Close(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

std::string ModuleLoader::ProgramDirectory() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path that does not fit is cut and reported as MAX_PATH, so that length counts as failure
  // just like 0.
  if (length == 0 || length >= MAX_PATH) return {};
  const std::wstring full(path, length);
  const auto separator = full.find_last_of(L"\\/");
  // The separator is dropped too: C:\app\x.exe gives C:\app.
  return separator == std::wstring::npos ? std::string() : Narrow(full.substr(0, separator));
}

}  // namespace platform

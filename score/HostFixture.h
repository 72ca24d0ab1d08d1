// Test fixture over the fake host: installs a fresh one before each test,
// and afterwards restores the real host lookup and the host version word.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "host/HostVersion.h"
#include "host/RecordBytes.h"
#include "score/FakeHost.h"

template <typename Base = testing::Test>
class HostFixture : public Base {
 protected:
  void SetUp() override {
    savedVersion = host::HostVersion();
    fake.Install();
  }

  void TearDown() override {
    fake.Uninstall();
    host::SetHostVersion(savedVersion);
  }

  // A record of size bytes, each byte distinct from its neighbours so that a
  // moved or overwritten byte shows, with 16-bit values put at offsets.
  static FakeHost::Bytes Record(size_t size,
                                std::initializer_list<std::pair<size_t, uint16_t>> words = {}) {
    FakeHost::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(0x40 + i);
    for (const auto& [offset, value] : words) rec::PutU16(bytes.data(), offset, value);
    return bytes;
  }

  FakeHost fake;

 private:
  uint32_t savedVersion = 0;
};

// Test fixture for the score classes over the strict host: the entity data
// calls as the host logged them, and the records as the host stores them and
// as it serves them in one layout.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/RecordBytes.h"
#include "simhost/Call.h"
#include "simhost/EntityKey.h"
#include "simhost/EntityStore.h"
#include "simhost/RecordLayout.h"
#include "tests/unit/StrictHostFixture.h"

template <typename Base = testing::Test>
class ScoreHostFixture : public StrictHostFixture<Base> {
 protected:
  const std::vector<sim::Call>& Calls() { return this->host().Log().Calls(); }
  std::vector<sim::Call> CallsTo(std::string_view function) {
    return this->host().Log().Of(function);
  }

  // The loads of records under one tag.
  size_t LoadsOf(uint32_t tag) {
    size_t count = 0;
    for (const auto& call : CallsTo("FX_LoadEData")) count += call.Arg("tag") == tag ? 1 : 0;
    return count;
  }

  // The record the host stores under a kind and key, in its stored form.
  sim::EntityStore::Bytes Stored(sim::RecordKind kind, sim::EntityKey key) {
    const auto* record = this->doc().Records().Find(kind, key);
    EXPECT_NE(record, nullptr) << "no record stored";
    return record != nullptr ? *record : sim::EntityStore::Bytes{};
  }

  // Puts a 16-bit value into a stored record, which must exist.
  void PutWord(sim::RecordKind kind, sim::EntityKey key, size_t offset, uint16_t value) {
    auto* record = this->doc().Records().Find(kind, key);
    ASSERT_NE(record, nullptr) << "no record stored";
    rec::PutU16(record->data(), offset, value);
  }

  // The bytes a load under tag and version word gets of a stored record.
  std::vector<uint8_t> Served(uint32_t tag, uint32_t version, sim::EntityKey key) {
    const auto layout = sim::RecordLayout::Find(tag, version);
    EXPECT_TRUE(layout.has_value()) << "no layout";
    if (!layout) return {};
    std::vector<uint8_t> bytes(layout->Size());
    layout->View(Stored(layout->Kind(), key), bytes.data());
    return bytes;
  }
};

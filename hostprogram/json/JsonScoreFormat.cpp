#include "hostprogram/json/JsonScoreFormat.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/WordText.h"
#include "hostprogram/json/JsonKeyOffsets.h"
#include "hostprogram/json/JsonLayout.h"
#include "hostprogram/json/JsonObjectReader.h"
#include "hostprogram/json/TextPosition.h"
#include "hostprogram/score/KeyCode.h"
#include "hostprogram/score/ScoreCheck.h"

namespace hostprogram {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr int64_t kMaxU16 = std::numeric_limits<uint16_t>::max();
constexpr int64_t kMaxI32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMaxU32 = std::numeric_limits<uint32_t>::max();

std::string Indexed(const std::string& place, size_t index) {
  return place + "[" + std::to_string(index) + "]";
}

// The problem of a parse error without the library's own prefix and place.
std::string ParseProblem(const Json::parse_error& error) {
  const std::string text = error.what();
  const size_t bracket = text.find(']');
  const size_t colon = text.find(": ", bracket == std::string::npos ? 0 : bracket);
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

uint32_t ReadHostVersion(const Json& value, const std::string& place) {
  if (!value.is_string()) {
    return static_cast<uint32_t>(JsonObjectReader::IntegerValue(value, place, 0, kMaxU32));
  }
  const auto word = WordText::Read(value.get<std::string>());
  if (!word) throw ProgramError(place, "must be a 32-bit version word, such as \"0x12000000\"");
  return *word;
}

uint16_t ReadKey(const Json& value, const std::string& place) {
  JsonObjectReader fields(value, place);
  uint16_t keyCode = 0;
  if (fields.Has("keyCode")) {
    if (fields.Has("fifths") || fields.Has("mode")) {
      throw ProgramError(place, "give either \"keyCode\" or \"fifths\" and \"mode\"");
    }
    keyCode = static_cast<uint16_t>(fields.Integer("keyCode", 0, kMaxU16));
  } else {
    const auto fifths = fields.Integer("fifths", -KeyCode::kMostFifths, KeyCode::kMostFifths);
    const std::string mode = fields.OptionalText("mode").value_or("major");
    if (mode != "major" && mode != "minor") {
      throw ProgramError(fields.PlaceOf("mode"), "must be \"major\" or \"minor\"");
    }
    keyCode = KeyCode::FromFifths(static_cast<int>(fifths), mode == "minor");
  }
  fields.Finish();
  return keyCode;
}

Score::MeasureKey ReadMeasureKey(const Json& value, const std::string& place) {
  JsonObjectReader fields(value, place);
  Score::MeasureKey key;
  key.measure = static_cast<uint16_t>(fields.Integer("measure", 1, kMaxU16));
  key.keyCode = ReadKey(fields.Value("key"), fields.PlaceOf("key"));
  fields.Finish();
  return key;
}

Score::Settings ReadSettings(JsonObjectReader& fields) {
  Score::Settings settings;
  settings.ignoreKey = fields.Flag("ignoreKey");
  settings.independentKeys = fields.Flag("independentKeys");
  return settings;
}

Score::SettingsChange ReadSettingsChange(const Json& value, const std::string& place) {
  JsonObjectReader fields(value, place);
  Score::SettingsChange change;
  change.measure = static_cast<uint16_t>(fields.Integer("measure", 1, kMaxU16));
  change.position = static_cast<int32_t>(fields.OptionalInteger("position", 0, kMaxI32).value_or(0));
  change.settings = ReadSettings(fields);
  fields.Finish();
  return change;
}

std::vector<std::string> ReadNotes(JsonObjectReader& fields) {
  std::vector<std::string> notes;
  const auto items = fields.Items("notes");
  if (items.empty()) {
    throw ProgramError(fields.PlaceOf("notes"),
                       "must name at least one pitch; a rest is written \"rest\": true");
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]->is_string() || items[i]->get<std::string>().empty()) {
      throw ProgramError(Indexed(fields.PlaceOf("notes"), i),
                         "must be a pitch name, such as \"F#4\"");
    }
    notes.push_back(items[i]->get<std::string>());
  }
  return notes;
}

Score::Entry ReadEntry(const Json& value, const std::string& place, int32_t defaultPosition) {
  JsonObjectReader fields(value, place);
  Score::Entry entry;
  entry.duration = static_cast<uint16_t>(fields.Integer("duration", 1, kMaxU16));
  entry.position =
      static_cast<int32_t>(fields.OptionalInteger("position", 0, kMaxI32).value_or(defaultPosition));
  const bool hasNotes = fields.Has("notes");
  const bool hasRest = fields.Has("rest");
  if (hasNotes == hasRest) {
    throw ProgramError(place, "an entry has either \"notes\" or \"rest\": true");
  }
  if (hasRest && !fields.Flag("rest")) {
    throw ProgramError(fields.PlaceOf("rest"),
                       "must be true; an entry with notes lists them instead");
  }
  if (hasNotes) entry.notes = ReadNotes(fields);
  fields.Finish();
  return entry;
}

Score::Cell ReadCell(const Json& value, const std::string& place) {
  JsonObjectReader fields(value, place);
  Score::Cell cell;
  cell.measure = static_cast<uint16_t>(fields.Integer("measure", 1, kMaxU16));
  cell.layer = static_cast<uint16_t>(fields.OptionalInteger("layer", 1, ScoreCheck::kMaxLayers).value_or(1));
  const auto entries = fields.Items("entries");
  int32_t next = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    cell.entries.push_back(ReadEntry(*entries[i], Indexed(fields.PlaceOf("entries"), i), next));
    const auto& entry = cell.entries.back();
    next = static_cast<int32_t>(std::min<int64_t>(kMaxI32, int64_t{entry.position} + entry.duration));
  }
  fields.Finish();
  return cell;
}

Score::Staff ReadStaff(const Json& value, const std::string& place) {
  JsonObjectReader fields(value, place);
  Score::Staff staff;
  staff.number = static_cast<uint16_t>(fields.Integer("number", 1, ScoreCheck::kMaxStaffNumber));
  staff.name = fields.OptionalText("name").value_or("");
  staff.settings = ReadSettings(fields);
  const auto changes = fields.Items("settingChanges");
  for (size_t i = 0; i < changes.size(); ++i) {
    staff.settingChanges.push_back(
        ReadSettingsChange(*changes[i], Indexed(fields.PlaceOf("settingChanges"), i)));
  }
  const auto cellKeys = fields.Items("cellKeys");
  for (size_t i = 0; i < cellKeys.size(); ++i) {
    staff.cellKeys.push_back(ReadMeasureKey(*cellKeys[i], Indexed(fields.PlaceOf("cellKeys"), i)));
  }
  const auto cells = fields.Items("cells");
  for (size_t i = 0; i < cells.size(); ++i) {
    staff.cells.push_back(ReadCell(*cells[i], Indexed(fields.PlaceOf("cells"), i)));
  }
  fields.Finish();
  return staff;
}

void ReadLayers(JsonObjectReader& fields, Score& score) {
  score.layerCount = static_cast<uint16_t>(
      fields.OptionalInteger("layerCount", 1, ScoreCheck::kMaxLayers).value_or(Score::kDefaultLayerCount));
  const auto hidden = fields.Items("hiddenLayers");
  for (size_t i = 0; i < hidden.size(); ++i) {
    score.hiddenLayers.push_back(static_cast<uint16_t>(JsonObjectReader::IntegerValue(
        *hidden[i], Indexed("hiddenLayers", i), 1, ScoreCheck::kMaxLayers)));
  }
}

Score ReadScore(const Json& root) {
  JsonObjectReader fields(root, "");
  Score score;
  if (const auto* version = fields.OptionalValue("hostVersion")) {
    score.hostVersion = ReadHostVersion(*version, "hostVersion");
  }
  ReadLayers(fields, score);
  score.measureCount =
      static_cast<uint16_t>(fields.Integer("measureCount", 1, ScoreCheck::kMaxMeasures));
  const auto keys = fields.Items("keys");
  for (size_t i = 0; i < keys.size(); ++i) {
    score.keys.push_back(ReadMeasureKey(*keys[i], Indexed("keys", i)));
  }
  const auto staves = fields.Items("staves");
  for (size_t i = 0; i < staves.size(); ++i) {
    score.staves.push_back(ReadStaff(*staves[i], Indexed("staves", i)));
  }
  fields.Finish();
  return score;
}

OrderedJson KeyJson(uint16_t keyCode) {
  OrderedJson key = OrderedJson::object();
  if (KeyCode::IsReadable(keyCode)) {
    key["fifths"] = KeyCode::Fifths(keyCode);
    key["mode"] = KeyCode::IsMinor(keyCode) ? "minor" : "major";
  } else {
    key["keyCode"] = keyCode;
  }
  return key;
}

OrderedJson MeasureKeysJson(const std::vector<Score::MeasureKey>& keys) {
  OrderedJson list = OrderedJson::array();
  for (const auto& key : keys) {
    list.push_back(OrderedJson{{"measure", key.measure}, {"key", KeyJson(key.keyCode)}});
  }
  return list;
}

void PutSettings(OrderedJson& object, const Score::Settings& settings) {
  if (settings.ignoreKey) object["ignoreKey"] = true;
  if (settings.independentKeys) object["independentKeys"] = true;
}

OrderedJson EntryJson(const Score::Entry& entry, int32_t defaultPosition) {
  OrderedJson object = OrderedJson::object();
  object["duration"] = entry.duration;
  if (entry.position != defaultPosition) object["position"] = entry.position;
  if (entry.IsRest()) {
    object["rest"] = true;
  } else {
    object["notes"] = entry.notes;
  }
  return object;
}

OrderedJson CellJson(const Score::Cell& cell) {
  OrderedJson object = OrderedJson::object();
  object["measure"] = cell.measure;
  if (cell.layer != 1) object["layer"] = cell.layer;
  OrderedJson entries = OrderedJson::array();
  int32_t next = 0;
  for (const auto& entry : cell.entries) {
    entries.push_back(EntryJson(entry, next));
    next = static_cast<int32_t>(std::min<int64_t>(kMaxI32, int64_t{entry.position} + entry.duration));
  }
  object["entries"] = std::move(entries);
  return object;
}

OrderedJson StaffJson(const Score::Staff& staff) {
  OrderedJson object = OrderedJson::object();
  object["number"] = staff.number;
  if (!staff.name.empty()) object["name"] = staff.name;
  PutSettings(object, staff.settings);
  if (!staff.settingChanges.empty()) {
    OrderedJson changes = OrderedJson::array();
    for (const auto& change : staff.settingChanges) {
      OrderedJson item{{"measure", change.measure}};
      if (change.position != 0) item["position"] = change.position;
      PutSettings(item, change.settings);
      changes.push_back(std::move(item));
    }
    object["settingChanges"] = std::move(changes);
  }
  if (!staff.cellKeys.empty()) object["cellKeys"] = MeasureKeysJson(staff.cellKeys);
  if (!staff.cells.empty()) {
    OrderedJson cells = OrderedJson::array();
    for (const auto& cell : staff.cells) cells.push_back(CellJson(cell));
    object["cells"] = std::move(cells);
  }
  return object;
}

// A field given twice in one object: the key's number among all keys of the
// text, counted from 0, and its name as the text writes it.
struct RepeatedField {
  size_t key = 0;
  std::string name;
};

// A parser callback that refuses an object with the same field twice,
// which the library would otherwise read as the last of them. The parser
// does not say where a key stands, so the callback counts the keys.
Json::parser_callback_t RefuseRepeatedFields() {
  auto open = std::make_shared<std::vector<std::set<std::string>>>();
  auto keys = std::make_shared<size_t>(0);
  return [open, keys](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) open->emplace_back();
    if (event == Json::parse_event_t::object_end && !open->empty()) open->pop_back();
    if (event == Json::parse_event_t::key) {
      const size_t key = (*keys)++;
      if (!open->empty() && !open->back().insert(parsed.get<std::string>()).second) {
        throw RepeatedField{key, parsed.dump()};
      }
    }
    return true;
  };
}

}  // namespace

Score JsonScoreFormat::Read(std::string_view bytes) {
  Json root;
  try {
    root = Json::parse(bytes.begin(), bytes.end(), RefuseRepeatedFields());
  } catch (const Json::parse_error& error) {
    const size_t offset = error.byte == 0 ? 0 : error.byte - 1;
    throw ProgramError(TextPosition::At(bytes, offset).ToString(), ParseProblem(error));
  } catch (const RepeatedField& repeated) {
    const size_t offset = JsonKeyOffsets::Of(bytes, repeated.key);
    throw ProgramError(TextPosition::At(bytes, offset).ToString(),
                       "the field " + repeated.name + " is given twice in one object");
  } catch (const Json::out_of_range&) {
    // The library refuses a number beyond what it can hold while parsing,
    // and says nothing of where it stands.
    throw ProgramError("", "a number in the file is too large");
  }
  return ReadScore(root);
}

std::string JsonScoreFormat::Write(const Score& score) {
  OrderedJson root = OrderedJson::object();
  if (score.hostVersion) root["hostVersion"] = WordText::Hex(*score.hostVersion);
  if (score.layerCount != Score::kDefaultLayerCount) root["layerCount"] = score.layerCount;
  if (!score.hiddenLayers.empty()) root["hiddenLayers"] = score.hiddenLayers;
  root["measureCount"] = score.measureCount;
  if (!score.keys.empty()) root["keys"] = MeasureKeysJson(score.keys);
  OrderedJson staves = OrderedJson::array();
  for (const auto& staff : score.staves) staves.push_back(StaffJson(staff));
  root["staves"] = std::move(staves);
  return JsonLayout::Format(root);
}

}  // namespace hostprogram

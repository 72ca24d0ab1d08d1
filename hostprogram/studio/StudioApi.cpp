/*
 * Turns the page's calls into work on the tab of its session, and the outcome into a status and
 * body. A call on a session takes mutex_, looks up the tab, and has the JSON body checked by the
 * helpers before the runner gets a passage or command. What they or the runner refuse arrives as a
 * ProgramError and is answered 400, or 422 for a score file; an ended session gives 410, and a
 * missing score, source or history step 409. SetSource, Command, Undo and Redo take the engraving
 * before they touch the tab, so that the reply can carry just the change.
 */
#include "hostprogram/studio/StudioApi.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

namespace {

// A request body as JSON; throws ProgramError when it is not an object.
nlohmann::json BodyOf(const std::string& body) {
  // With exceptions off, text that does not parse gives a discarded value, which is no object
  // either, so the one check below covers both cases.
  auto request = nlohmann::json::parse(body, nullptr, false);
  if (!request.is_object()) throw ProgramError("", "the request is not a JSON object");
  return request;
}

// A whole number that a staff or measure number can be; no number such as
// 65537 is read as another (1) on the way.
bool IsNumber(const nlohmann::json& value) {
  // An unsigned number too large for int64_t, such as 18446744073709551615, turns negative in the
  // conversion (here -1) and fails the first bound. 3.0 is refused as well, since JSON text with a
  // fraction is read as a float.
  return value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 65535;
}

// [first, last] of a request's field; throws ProgramError otherwise.
std::pair<int, int> RangeOf(const nlohmann::json& request, const std::string& field) {
  const auto found = request.find(field);
  // The type and size are settled before [0] and [1] are read, because indexing a const JSON array
  // past its end is undefined.
  if (found == request.end() || !found->is_array() || found->size() != 2 ||
      !IsNumber((*found)[0]) || !IsNumber((*found)[1])) {
    throw ProgramError(field, "expected [first, last], two whole numbers");
  }
  // The pair comes back in the order given: [5, 2] passes here, and PassageOf puts it in order.
  return {(*found)[0].get<int>(), (*found)[1].get<int>()};
}

// A position of a request's field (from the start of the measure, 1024 to a
// quarter note, as on the command line), or absent where the field is left
// out; throws ProgramError for anything but a whole number in range.
int32_t PositionOf(const nlohmann::json& request, const std::string& field, int32_t absent) {
  const auto found = request.find(field);
  // Only a field that is left out takes the default; an explicit null is refused below, as it is
  // no integer.
  if (found == request.end()) return absent;
  if (!found->is_number_integer() || found->get<int64_t>() < 0 ||
      found->get<int64_t>() > Passage::kMeasureEnd) {
    throw ProgramError(field, "expected a whole number from 0 to " +
                                  std::to_string(Passage::kMeasureEnd) +
                                  " (1024 to a quarter note)");
  }
  return found->get<int32_t>();
}

// Throws ProgramError for a passage of one measure that starts after it
// ends, which can hold no entry, in the command line's words.
void CheckOrder(const Passage& passage, const nlohmann::json& measureLabels) {
  // Across several measures a start greater than the end is normal, as each counts from its own
  // measure: 3072 to 1024 passes for measures 3 to 4 but throws for measure 3 alone. Equal
  // positions pass.
  if (passage.firstMeasure != passage.lastMeasure || passage.startPosition <= passage.endPosition) {
    return;
  }
  // Measures count from 1 and the labels from 0, so measure 1 reads labels[0]; firstMeasure must
  // have been checked against the score before this runs.
  throw ProgramError::OfOption("start", std::to_string(passage.startPosition),
                               "starts after end " + std::to_string(passage.endPosition) +
                                   " in the one measure " +
                                   measureLabels[passage.firstMeasure - 1].get<std::string>() +
                                   ", so the selection holds no entry");
}

// The command a request names; throws ProgramError for anything else.
PatternCommand CommandOf(const nlohmann::json& request) {
  const auto found = request.find("command");
  // A missing field, a value that is no string and an unknown name all end as nullopt, and so in
  // the same message.
  const auto command = found != request.end() && found->is_string()
                           ? PatternCommands::Find(found->get<std::string>())
                           : std::nullopt;
  if (!command) throw ProgramError("command", "expected differences, merge or unisons");
  return *command;
}

// Text to send as JSON, which holds valid UTF-8 alone.
std::string Dumped(const nlohmann::json& body) {
  // The library's default handler throws on invalid UTF-8, so one stray byte in a quoted name
  // would cost the whole reply. The indent of -1 keeps the text on one line.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

StudioApi::Reply StudioApi::NewSession() {
  const std::lock_guard lock(mutex_);
  return Json({{"session", tabs_.Create(startTab_)}, {"maxUpload", kMaxUpload}});
}

StudioApi::Reply StudioApi::GetScore(const std::string& session) {
  const std::lock_guard lock(mutex_);
  if (!tabs_.Has(session)) return Error(410, "this page's session has ended: reload the page");
  const StudioTab* tab = tabs_.Find(session);
  // A live session without a score is a normal state here, not the 409 that TabOf gives, so a page
  // can ask before it has opened anything.
  return Json(tab == nullptr ? nlohmann::json{{"open", false}} : tab->State());
}

StudioApi::Reply StudioApi::OpenScore(const std::string& session, const std::string& fileName,
                                      const std::string& bytes) {
  const std::lock_guard lock(mutex_);
  if (!tabs_.Has(session)) return Error(410, "this page's session has ended: reload the page");
  try {
    // The runner finishes before tabs_.Open is entered, so a file it refuses with a ProgramError
    // leaves the session's tab as it was.
    tabs_.Open(session, runner_.Open(SafeFileName(fileName), bytes));
  } catch (const ProgramError& error) {
    return Error(422, error.what());
  }
  // The whole state is sent rather than a patch, since the page holds no earlier version of this
  // score to apply one to.
  return Json(tabs_.Find(session)->State());
}

StudioApi::Reply StudioApi::SetSource(const std::string& session, const std::string& body) {
  const std::lock_guard lock(mutex_);
  Reply refusal;
  StudioTab* tab = TabOf(session, refusal);
  if (tab == nullptr) return refusal;
  try {
    // The shared pointer keeps this engraving alive even if the runner's work makes the tab
    // replace its own. It must be taken before the runner is called, or the change would be
    // measured from the new state to itself.
    const auto held = tab->Engraving();
    nlohmann::json answer = runner_.SetSource(*tab, PassageOf(*tab, BodyOf(body)));
    answer["score"] = tab->StateSince(*held);
    return Json(answer);
  } catch (const ProgramError& error) {
    return Error(400, error.what());
  }
}

StudioApi::Reply StudioApi::Command(const std::string& session, const std::string& body) {
  const std::lock_guard lock(mutex_);
  Reply refusal;
  StudioTab* tab = TabOf(session, refusal);
  if (tab == nullptr) return refusal;
  try {
    const auto request = BodyOf(body);
    // The command is checked before the source, so an unknown name gets 400 even when no source is
    // set. The passage is read last, once there is a source to work from.
    const PatternCommand command = CommandOf(request);
    if (!tab->Source())
      return Error(409, "no source is set: select a passage and choose SET SOURCE");
    const auto held = tab->Engraving();
    nlohmann::json answer = runner_.Run(*tab, command, PassageOf(*tab, request));
    answer["score"] = tab->StateSince(*held);
    return Json(answer);
  } catch (const ProgramError& error) {
    return Error(400, error.what());
  }
}

StudioApi::Reply StudioApi::Undo(const std::string& session) {
  const std::lock_guard lock(mutex_);
  Reply refusal;
  StudioTab* tab = TabOf(session, refusal);
  if (tab == nullptr) return refusal;
  const auto held = tab->Engraving();
  // A refused undo leaves the tab unchanged, so the engraving taken above is simply dropped.
  if (!tab->Undo()) return Error(409, "there is nothing to undo");
  return Json(tab->StateSince(*held));
}

StudioApi::Reply StudioApi::Redo(const std::string& session) {
  const std::lock_guard lock(mutex_);
  Reply refusal;
  StudioTab* tab = TabOf(session, refusal);
  if (tab == nullptr) return refusal;
  const auto held = tab->Engraving();
  if (!tab->Redo()) return Error(409, "there is nothing to redo");
  return Json(tab->StateSince(*held));
}

StudioApi::Reply StudioApi::Result(const std::string& session) {
  const std::lock_guard lock(mutex_);
  Reply refusal;
  StudioTab* tab = TabOf(session, refusal);
  if (tab == nullptr) return refusal;
  return {200, tab->MediaType(), tab->Bytes(), tab->Name()};
}

std::string StudioApi::SafeFileName(const std::string& name) {
  // Both separators count on every platform: "C:\music\a.mxl" gives "a.mxl". A name that ends in a
  // separator gives an empty part, which becomes "score" at the end.
  const size_t slash = name.find_last_of("/\\");
  std::string safe = slash == std::string::npos ? name : name.substr(slash + 1);
  std::replace_if(
      safe.begin(), safe.end(),
      [](unsigned char c) {
        return std::isalnum(c) == 0 &&
               std::string(" ._-()+").find(static_cast<char>(c)) == std::string::npos;
      },
      '_');
  // A long name keeps its start and its extension, which tells the file's
  // kind; leading dots go before and after the cut, so that no cut leaves a
  // hidden name.
  safe.erase(0, safe.find_first_not_of('.'));
  // For 200 letters followed by ".musicxml", the extension takes 9 characters and the start keeps
  // 111, which makes 120.
  if (safe.size() > kMostNameLength) {
    const size_t dot = safe.rfind('.');
    // An extension longer than the limit is given up, since the subtraction below would otherwise
    // wrap around.
    const std::string extension =
        dot == std::string::npos || safe.size() - dot > kMostNameLength ? "" : safe.substr(dot);
    safe = safe.substr(0, kMostNameLength - extension.size()) + extension;
    // An extension of exactly 120 characters leaves no room for the start, so the name would begin
    // with its dot; this second pass removes it.
    safe.erase(0, safe.find_first_not_of('.'));
  }
  return safe.empty() ? "score" : safe;
}

// Fills refusal only when it returns null, so a caller must return refusal then and ignore it
// otherwise. The caller must already hold mutex_. 410 tells the page to reload, while 409 means
// the session lives but has no score.
StudioTab* StudioApi::TabOf(const std::string& session, Reply& refusal) {
  if (!tabs_.Has(session)) {
    refusal = Error(410, "this page's session has ended: reload the page");
    return nullptr;
  }
  StudioTab* tab = tabs_.Find(session);
  if (tab == nullptr) refusal = Error(409, "no score is open: open a score file first");
  return tab;
}

std::string StudioApi::ErrorBody(const std::string& message) {
  return Dumped({{"error", message}});
}

StudioApi::Reply StudioApi::Error(int status, const std::string& message) {
  // The content type is taken from a default Reply, so its one definition stays in the struct. The
  // empty file name keeps the reply from being sent as a download.
  return {status, Reply().contentType, ErrorBody(message), ""};
}

StudioApi::Reply StudioApi::Json(const nlohmann::json& body) {
  return {200, Reply().contentType, Dumped(body), ""};
}

Passage StudioApi::PassageOf(const StudioTab& tab, const nlohmann::json& request) {
  const auto [firstStaff, lastStaff] = RangeOf(request, "staves");
  const auto [firstMeasure, lastMeasure] = RangeOf(request, "measures");
  const auto& staves = tab.Layout()["staves"];
  // Finds a staff's place in the layout from its number; the two can differ, so staves are
  // compared by place and not by number.
  const auto indexOf = [&staves](int number) -> size_t {
    for (size_t i = 0; i < staves.size(); ++i) {
      if (staves[i]["number"].get<int>() == number) return i;
    }
    throw ProgramError("staves", "the score has no staff " + std::to_string(number));
  };
  const int measures = static_cast<int>(tab.Layout()["measures"].size());
  // Both ends are checked before any label is looked up or the range is put in order. 0 gets
  // through IsNumber and is caught here.
  for (const int measure : {firstMeasure, lastMeasure}) {
    if (measure < 1 || measure > measures) {
      throw ProgramError("measures", "the score has measures 1 to " + std::to_string(measures));
    }
  }
  Passage passage;
  // With staves numbered 3, 1, 2 from the top, a request for [1, 3] finds places 1 and 0, so the
  // passage runs from staff 3 to staff 1. Both lookups also throw for a staff the score lacks.
  const bool inOrder = indexOf(firstStaff) <= indexOf(lastStaff);
  // The casts lose nothing, as RangeOf let through only 0 to 65535.
  passage.firstStaff = static_cast<uint16_t>(inOrder ? firstStaff : lastStaff);
  passage.lastStaff = static_cast<uint16_t>(inOrder ? lastStaff : firstStaff);
  passage.firstMeasure = static_cast<uint16_t>(std::min(firstMeasure, lastMeasure));
  passage.lastMeasure = static_cast<uint16_t>(std::max(firstMeasure, lastMeasure));
  passage.startPosition = PositionOf(request, "start", 0);
  passage.endPosition = PositionOf(request, "end", Passage::kMeasureEnd);
  // Comes last because it needs the ordered measures and both positions, and reads a label by
  // measure number.
  CheckOrder(passage, tab.Layout()["measures"]);
  return passage;
}

}  // namespace hostprogram

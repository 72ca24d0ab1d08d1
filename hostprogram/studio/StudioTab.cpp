/*
 * Holds one open score with its undo and redo history, and describes it to the page. The current
 * state is kept whole in current_, while back_ and forward_ hold patches that each lead from one
 * state to its neighbour. Engravings are stored without their note ids where these can be rebuilt
 * exactly, which keeps the patches small. Each step raises version_, which makes the cached Shown
 * stale. To send a change, a caller takes Engraving() before the step and passes it to
 * StateSince() after.
 */
#include "hostprogram/studio/StudioTab.h"

#include <atomic>
#include <string_view>

namespace hostprogram {

namespace {

// Whether a note's start tag begins at a place of a MusicXML text (and not
// a <notehead>, <notations> or another name that starts alike).
bool NoteTagAt(const std::string& text, size_t at) {
  // 5 is the length of "<note"; the character after it decides, so "<notehead>" fails on its 'h'.
  const size_t end = at + 5;
  return text.compare(at, 5, "<note") == 0 && end < text.size() &&
         (text[end] == ' ' || text[end] == '>' || text[end] == '/');
}

// The text with the id attribute of every note taken out, and the prefix of
// those ids (what comes before their number), "n-" when there is none.
std::string WithoutNoteIds(const std::string& text, std::string& prefix) {
  prefix = "n-";
  bool found = false;
  std::string plain;
  plain.reserve(text.size());
  size_t copied = 0;
  for (size_t at = text.find("<note"); at != std::string::npos; at = text.find("<note", at + 1)) {
    if (!NoteTagAt(text, at)) continue;
    const size_t close = text.find('>', at);
    if (close == std::string::npos) break;
    // The search stops at the tag's end, so an id on a later element is not taken for this note's.
    // The leading space rules out names that merely end in id.
    const size_t inTag = std::string_view(text).substr(at, close - at).find(" id=\"");
    if (inTag == std::string_view::npos) continue;
    const size_t id = at + inTag;
    const size_t valueEnd = text.find('"', id + 5);
    if (!found) {
      const std::string value = text.substr(id + 5, valueEnd - id - 5);
      // "n-12" gives "n-". For an id of digits alone, find_last_not_of gives npos, and adding 1
      // wraps it to 0, so the prefix is empty. Only the first id found sets the prefix;
      // Engraved::Of finds out whether the others fit it.
      prefix = value.substr(0, value.find_last_not_of("0123456789") + 1);
      found = true;
    }
    // Copies up to the space before id and resumes after the closing quote, so '<note id="n-3">'
    // becomes "<note>".
    plain.append(text, copied, id - copied);
    copied = valueEnd + 1;
  }
  plain.append(text, copied, std::string::npos);
  return plain;
}

// The text with an id on every note, the prefix and the note's number
// counting from 1, after its other attributes.
std::string WithNoteIds(const std::string& text, const std::string& prefix) {
  std::string marked;
  marked.reserve(text.size() + text.size() / 20);
  size_t copied = 0;
  size_t count = 0;
  for (size_t at = text.find("<note"); at != std::string::npos; at = text.find("<note", at + 1)) {
    if (!NoteTagAt(text, at)) continue;
    size_t close = text.find('>', at);
    if (close == std::string::npos) break;
    // In an empty tag the id goes before the slash: "<note/>" becomes '<note id="n-1"/>'.
    if (text[close - 1] == '/') --close;
    marked.append(text, copied, close - copied)
        .append(" id=\"" + prefix + std::to_string(++count) + "\"");
    copied = close;
  }
  marked.append(text, copied, std::string::npos);
  return marked;
}

// A patch as the page applies it, from the held text named from.
nlohmann::json PatchJson(const std::string& from, const std::string& base, const TextPatch& patch) {
  // The page's script indexes strings in UTF-16 units and the patch counts bytes, so both lengths
  // are converted: a letter of two UTF-8 bytes may be one unit, and a character of four bytes is
  // two.
  return {{"from", from},
          {"at", TextPatch::Utf16Length(base, 0, patch.prefix)},
          {"remove", TextPatch::Utf16Length(base, patch.prefix, patch.Removed(base))},
          {"insert", patch.middle}};
}

// The patch that leaves the held text named from as it is.
nlohmann::json Unchanged(const std::string& from) {
  return {{"from", from}, {"at", 0}, {"remove", 0}, {"insert", ""}};
}

// The patch of a text from the held text that shares most with it.
nlohmann::json NearestPatch(const StudioTab::Shown& shown, const std::string& text) {
  const TextPatch fromAfter = TextPatch::BetweenCharacters(shown.after, text);
  if (!shown.before) return PatchJson("after", shown.after, fromAfter);
  const TextPatch fromBefore = TextPatch::BetweenCharacters(*shown.before, text);
  // The inserted text is what makes the reply large, so the shorter one wins: 40 bytes from before
  // beats 900 from after. A tie goes to after.
  return fromBefore.middle.size() < fromAfter.middle.size()
             ? PatchJson("before", *shown.before, fromBefore)
             : PatchJson("after", shown.after, fromAfter);
}

// Numbers come from one counter for the whole process, so two tabs never draw the same one, unlike
// version_, which each tab counts for itself. It is atomic so that this holds across threads.
uint64_t NewStateId() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

StudioTab::StudioTab(std::string name, std::string mediaType, nlohmann::json layout,
                     StudioStep opened)
    : name_(std::move(name)),
      mediaType_(std::move(mediaType)),
      layout_(std::move(layout)),
      current_(HeldOf(std::move(opened))),
      stateId_(NewStateId()) {}

// Stores the plain text and prefix only if they rebuild the given text byte for byte. Ids n-1,
// n-2, n-3 do; n-1, n-3, or an id written before another attribute, do not, and then the text is
// kept whole with ids unset. Without ids, adding a note no longer alters every later note's
// number, which would stretch a patch to the end of the score.
StudioTab::Engraved StudioTab::Engraved::Of(const std::string& given) {
  std::string ids;
  std::string plain = WithoutNoteIds(given, ids);
  if (WithNoteIds(plain, ids) != given) return {given, std::nullopt};
  return {std::move(plain), std::move(ids)};
}

std::string StudioTab::Engraved::Given() const { return ids ? WithNoteIds(text, *ids) : text; }

// Gives the page's form of an engraving. Even a text that was kept whole loses its ids here, with
// the prefix of its first id reported beside it.
std::string StudioTab::PlainOf(const Engraved& engraved, std::string& prefix) {
  if (!engraved.ids) return WithoutNoteIds(engraved.text, prefix);
  prefix = *engraved.ids;
  return engraved.text;
}

StudioTab::Held StudioTab::HeldOf(StudioStep step) {
  return {std::move(step.bytes),   Engraved::Of(step.engraving),
          std::move(step.changed), Engraved::Of(step.engravingBefore),
          std::move(step.removed), std::move(step.answer)};
}

// Rebuilds the step with its note ids in place; the check in Engraved::Of makes this the very text
// that was pushed.
StudioStep StudioTab::Current() const {
  return {current_.bytes,   current_.engraving.Given(),
          current_.changed, current_.engravingBefore.Given(),
          current_.removed, current_.answer};
}

void StudioTab::Push(StudioStep step) {
  // A new step ends the redo line: its patches start from the state being left and would not fit
  // the new one.
  forward_.clear();
  Held held = HeldOf(std::move(step));
  // The patch leads backwards, from the new state to the old. It must be made before current_ is
  // overwritten, since it uses up the old state's contents.
  back_.push_back(Between(held, std::move(current_)));
  current_ = std::move(held);
  // Undo and redo raise the version too and never restore an old one, so within a tab a version
  // names one state the page was shown.
  ++version_;
  stateId_ = NewStateId();
}

bool StudioTab::Undo() {
  // Move takes the last element of the stack without looking, so this check must come first.
  if (!CanUndo()) return false;
  Move(back_, forward_);
  return true;
}

bool StudioTab::Redo() {
  if (!CanRedo()) return false;
  Move(forward_, back_);
  return true;
}

// Steps to a neighbour and stores the way back. With states A, B, C and C current, back_ holds B
// to A and then C to B; undo applies the last to get B, and pushes B to C on forward_. A patch
// fits only the text it was made from, so the stacks must be used from their ends, one step at a
// time.
void StudioTab::Move(std::vector<Change>& from, std::vector<Change>& to) {
  Held next = Applied(current_, std::move(from.back()));
  from.pop_back();
  to.push_back(Between(next, std::move(current_)));
  current_ = std::move(next);
  ++version_;
  stateId_ = NewStateId();
}

StudioTab::EngravingChange StudioTab::EngravingBetween(const Engraved& from, const Engraved& to) {
  // The prefix is carried whole, as it is short; only the text is patched.
  return {TextPatch::Between(from.text, to.text), to.ids};
}

StudioTab::Engraved StudioTab::EngravingApplied(const Engraved& from,
                                                const EngravingChange& change) {
  return {change.patch.AppliedTo(from.text), change.ids};
}

// Describes how to get from one state to another, patching the long texts and moving the rest out
// of to. Applied is its inverse, so a field added to Held has to go through both. Change and Held
// list their fields in different orders, and the braces fill them by position.
StudioTab::Change StudioTab::Between(const Held& from, Held to) {
  return {TextPatch::Between(from.bytes, to.bytes),
          EngravingBetween(from.engraving, to.engraving),
          EngravingBetween(from.engravingBefore, to.engravingBefore),
          std::move(to.changed),
          std::move(to.removed),
          std::move(to.answer)};
}

StudioTab::Held StudioTab::Applied(const Held& from, Change change) {
  return {change.bytes.AppliedTo(from.bytes),
          EngravingApplied(from.engraving, change.engraving),
          std::move(change.changed),
          EngravingApplied(from.engravingBefore, change.engravingBefore),
          std::move(change.removed),
          std::move(change.answer)};
}

// Leaves version_ alone: the source is not part of the undo history, and the cached engraving
// stays valid. Without a source its text is dropped too.
void StudioTab::SetSource(std::optional<Passage> source, std::string text) {
  source_ = std::move(source);
  sourceText_ = source_ ? std::move(text) : "";
}

std::shared_ptr<const StudioTab::Shown> StudioTab::Engraving() const {
  if (shown_ && shown_->version == version_) return shown_;
  // A new object is made rather than the old one refilled, because callers may still hold the old
  // one to compare against.
  auto shown = std::make_shared<Shown>();
  shown->version = version_;
  shown->after = PlainOf(current_.engraving, shown->afterIds);
  // An empty text means that there is no earlier engraving; before then stays unset and reaches
  // the page as null.
  if (!current_.engravingBefore.text.empty()) {
    shown->before = PlainOf(current_.engravingBefore, shown->beforeIds);
  }
  shown_ = std::move(shown);
  return shown_;
}

nlohmann::json StudioTab::Outline(bool withLayout) const {
  nlohmann::json state = withLayout ? layout_ : nlohmann::json::object();
  state["open"] = true;
  state["name"] = name_;
  state["source"] = nullptr;
  if (source_) {
    state["source"] = {{"staves", {source_->firstStaff, source_->lastStaff}},
                       {"measures", {source_->firstMeasure, source_->lastMeasure}},
                       {"text", sourceText_}};
    // Positions are left out where they are the defaults that PassageOf fills in, so a source of
    // whole measures carries neither.
    if (source_->startPosition != 0) state["source"]["start"] = source_->startPosition;
    if (source_->endPosition != Passage::kMeasureEnd) state["source"]["end"] = source_->endPosition;
  }
  state["canUndo"] = CanUndo();
  state["canRedo"] = CanRedo();
  state["last"] = current_.answer;
  return state;
}

nlohmann::json StudioTab::State() const {
  // The reference outlives the returned pointer because shown_ holds the same object, and nothing
  // here replaces it.
  const Shown& shown = *Engraving();
  nlohmann::json state = Outline(true);
  state["engraving"] = {
      {"version", shown.version},
      {"after", shown.after},
      {"afterIds", shown.afterIds},
      {"changed", current_.changed},
      {"before", shown.before ? nlohmann::json(*shown.before) : nlohmann::json(nullptr)},
      {"beforeIds", shown.beforeIds},
      {"removed", current_.removed}};
  return state;
}

nlohmann::json StudioTab::StateSince(const Shown& held) const {
  const auto current = Engraving();
  const Shown& shown = *current;
  // Versions are counted per tab, so held must come from this one. They match when only the source
  // was set, and the texts then need no comparison.
  const bool same = held.version == shown.version;
  nlohmann::json state = Outline(false);
  // Base names the version the patches start from; they give the right text only on a page that
  // still holds it. Changed, removed and the id prefixes are sent whole.
  state["engraving"] = {{"version", shown.version},
                        {"base", held.version},
                        {"after", same ? Unchanged("after") : NearestPatch(held, shown.after)},
                        {"afterIds", shown.afterIds},
                        {"changed", current_.changed},
                        {"before", !shown.before ? nlohmann::json(nullptr)
                                   : same        ? Unchanged("before")
                                                 : NearestPatch(held, *shown.before)},
                        {"beforeIds", shown.beforeIds},
                        {"removed", current_.removed}};
  return state;
}

}  // namespace hostprogram

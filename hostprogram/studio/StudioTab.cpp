#include "hostprogram/studio/StudioTab.h"

namespace hostprogram {

StudioTab::StudioTab(std::string name, nlohmann::json layout, StudioStep opened)
    : name_(std::move(name)), layout_(std::move(layout)), current_(std::move(opened)) {}

void StudioTab::Push(StudioStep step) {
  forward_.clear();
  back_.push_back(Between(step, std::move(current_)));
  current_ = std::move(step);
}

bool StudioTab::Undo() {
  if (!CanUndo()) return false;
  Move(back_, forward_);
  return true;
}

bool StudioTab::Redo() {
  if (!CanRedo()) return false;
  Move(forward_, back_);
  return true;
}

void StudioTab::Move(std::vector<Change>& from, std::vector<Change>& to) {
  StudioStep next = Applied(current_, std::move(from.back()));
  from.pop_back();
  to.push_back(Between(next, std::move(current_)));
  current_ = std::move(next);
}

StudioTab::Change StudioTab::Between(const StudioStep& from, StudioStep to) {
  return {TextPatch::Between(from.bytes, to.bytes),
          TextPatch::Between(from.engraving, to.engraving),
          TextPatch::Between(from.engravingBefore, to.engravingBefore),
          std::move(to.changed),
          std::move(to.removed),
          std::move(to.answer)};
}

StudioStep StudioTab::Applied(const StudioStep& from, Change change) {
  return {
      change.bytes.AppliedTo(from.bytes), change.engraving.AppliedTo(from.engraving),
      std::move(change.changed),          change.engravingBefore.AppliedTo(from.engravingBefore),
      std::move(change.removed),          std::move(change.answer)};
}

void StudioTab::SetSource(std::optional<Passage> source, std::string text) {
  source_ = std::move(source);
  sourceText_ = source_ ? std::move(text) : "";
}

nlohmann::json StudioTab::State() const {
  const StudioStep& step = Current();
  nlohmann::json state = layout_;
  state["open"] = true;
  state["name"] = name_;
  state["source"] = nullptr;
  if (source_) {
    state["source"] = {{"staves", {source_->firstStaff, source_->lastStaff}},
                       {"measures", {source_->firstMeasure, source_->lastMeasure}},
                       {"text", sourceText_}};
    if (source_->startPosition != 0) state["source"]["start"] = source_->startPosition;
    if (source_->endPosition != Passage::kMeasureEnd) state["source"]["end"] = source_->endPosition;
  }
  state["canUndo"] = CanUndo();
  state["canRedo"] = CanRedo();
  state["engraving"] = {
      {"after", step.engraving},
      {"changed", step.changed},
      {"before", step.engravingBefore.empty() ? nlohmann::json(nullptr)
                                              : nlohmann::json(step.engravingBefore)},
      {"removed", step.removed}};
  state["last"] = step.answer;
  return state;
}

}  // namespace hostprogram

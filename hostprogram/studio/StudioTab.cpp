#include "hostprogram/studio/StudioTab.h"

namespace hostprogram {

StudioTab::StudioTab(std::string name, nlohmann::json layout, StudioStep opened)
    : name_(std::move(name)), layout_(std::move(layout)) {
  history_.push_back(std::move(opened));
}

void StudioTab::Push(StudioStep step) {
  history_.resize(at_ + 1);
  history_.push_back(std::move(step));
  ++at_;
}

bool StudioTab::Undo() {
  if (!CanUndo()) return false;
  --at_;
  return true;
}

bool StudioTab::Redo() {
  if (!CanRedo()) return false;
  ++at_;
  return true;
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

/*
 * Builds the listing as one string: a header row and one row for each staff are laid out by
 * ScoreGrid, and the group lines are added after that, so that long group names do not widen the
 * columns.
 */
#include "hostprogram/cli/StaffTable.h"

#include <vector>

#include "hostprogram/common/ListText.h"
#include "hostprogram/model/ScoreGrid.h"

namespace hostprogram {

namespace {

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

}  // namespace

std::string StaffTable::Render(const OpenedScore& score) {
  std::vector<ScoreGrid::Row> rows{{"staff", "part", "name", "transposes", "clef", "percussion"}};
  const auto percussion = score.PercussionStaves();
  for (const auto& staff : score.Staves()) {
    const OpenedScore::StaffFacts facts = score.FactsOf(staff.staff);
    rows.push_back({std::to_string(staff.staff), OrDash(facts.partId),
                    OrDash(ScoreGrid::OneLine(facts.name)), OrDash(facts.transposition),
                    OrDash(facts.clef), percussion.count(staff.staff) != 0 ? "yes" : "no"});
  }
  std::string text = ScoreGrid::Format(rows);
  for (const auto& group : score.Groups()) {
    std::string staves;
    for (const uint16_t staff : group.staves) {
      staves += (staves.empty() ? "" : ", ") + std::to_string(staff);
    }
    // A group needs at least one name, as front() is taken unchecked. Further names go in
    // brackets: "Piano" and "PF" give "Piano (PF)".
    std::string names = group.names.front();
    if (group.names.size() > 1) {
      names += " (" + ListText::Join({group.names.begin() + 1, group.names.end()}) + ")";
    }
    text += group.kind + " " + names + ": " + (group.staves.size() == 1 ? "staff " : "staves ") +
            staves + "\n";
  }
  return text;
}

}  // namespace hostprogram

/*
 * Builds the text of a score passage in two stages: Rows makes a header row and the rows of cell
 * texts for the staves, and Format measures all rows before padding them into columns. Render
 * chains the two. Labels and remarks are looked up while the rows are built, so they must be set
 * before Render is called.
 */
#include "hostprogram/model/ScoreGrid.h"

#include <algorithm>
#include <set>

namespace hostprogram {

namespace {

std::string EntryText(const Score::Entry& entry) {
  if (entry.IsRest()) return "r";
  std::string text;
  for (const auto& note : entry.notes) {
    if (!text.empty()) text += '+';
    text += note;
  }
  return text;
}

// The columns a text takes: one per character, each UTF-8 sequence being
// one lead byte and its continuation bytes.
size_t WidthOf(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Continuation bytes have the top bits 10. "û" is the two bytes C3 BB, of which only C3 is
    // counted, so "Flûte" is 5 wide in 6 bytes.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Layer 1 and every other layer that holds entries in the measures.
std::set<uint16_t> LayersInUse(const Score::Staff& staff, uint16_t first, uint16_t last) {
  // Starting with layer 1 gives an empty staff a row too, and the set puts the layers in rising
  // order.
  std::set<uint16_t> layers{1};
  for (const auto& cell : staff.cells) {
    if (cell.measure >= first && cell.measure <= last && !cell.entries.empty()) {
      layers.insert(cell.layer);
    }
  }
  return layers;
}

}  // namespace

std::string ScoreGrid::Render(const std::vector<uint16_t>& staves, uint16_t firstMeasure,
                              uint16_t lastMeasure) const {
  return Format(Rows(staves, firstMeasure, lastMeasure));
}

std::string ScoreGrid::Format(const std::vector<Row>& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; the widths grow to the longest one.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], WidthOf(row[c]));
  }
  size_t length = 0;
  // Three is the length of " | ". The sum only sizes the reservation, so text with more bytes than
  // columns still fits by growing.
  for (const size_t width : widths) length += width + 3;
  std::string out;
  out.reserve(length * rows.size());
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += " | ";
      out += row[c];
      // The last text of a row is not padded. The subtraction cannot wrap, as widths[c] is the
      // largest width in its column.
      if (c + 1 < row.size()) out.append(widths[c] - WidthOf(row[c]), ' ');
    }
    out += '\n';
  }
  return out;
}

std::string ScoreGrid::CellText(const Score::Cell* cell) {
  if (cell == nullptr || cell->entries.empty()) return "-";
  std::string text;
  for (const auto& entry : cell->entries) {
    if (!text.empty()) text += ' ';
    text += EntryText(entry);
  }
  return text;
}

std::vector<ScoreGrid::Row> ScoreGrid::Rows(const std::vector<uint16_t>& staves, uint16_t first,
                                            uint16_t last) const {
  std::vector<Row> rows;
  Row header{"staff"};
  // The counter is wider than the measure numbers: with last at 65535, a 16-bit one would wrap to
  // 0 and the loop would not end.
  for (uint32_t m = first; m <= last; ++m) {
    const auto measure = static_cast<uint16_t>(m);
    header.push_back(measureLabel_ ? measureLabel_(measure) : std::to_string(measure));
  }
  rows.push_back(header);
  for (const uint16_t number : staves) {
    const Score::Staff* staff = score_.FindStaff(number);
    if (staff == nullptr) continue;
    const auto layers = LayersInUse(*staff, first, last);
    for (const uint16_t layer : layers) {
      Row row{StaffLabel(*staff)};
      if (layers.size() > 1) row[0] += " layer " + std::to_string(layer);
      for (uint32_t m = first; m <= last; ++m) {
        row.push_back(CellText(staff->FindCell(static_cast<uint16_t>(m), layer)));
      }
      rows.push_back(row);
    }
  }
  return rows;
}

std::string ScoreGrid::OneLine(const std::string& text) {
  std::string line;
  for (size_t at = 0; at < text.size();) {
    // A run that reaches the end of the text gives npos, which min turns into the text's size.
    const size_t end = std::min(text.find_first_not_of(" \t\r\n", at), text.size());
    if (end == at) {
      line += text[at++];
      continue;
    }
    const std::string space = text.substr(at, end - at);
    if (space.find_first_of("\r\n") == std::string::npos) {
      line += space;
    } else if (at > 0 && end < text.size()) {
      line += ' ';
    }
    at = end;
  }
  return line;
}

std::string ScoreGrid::StaffLabel(const Score::Staff& staff) const {
  const auto label = staffLabels_.find(staff.number);
  const auto remark = staffRemarks_.find(staff.number);
  // Only the label is put on one line; the remark is appended as it is given.
  std::string text = OneLine(label == staffLabels_.end() ? staff.Label() : label->second);
  if (remark != staffRemarks_.end()) text += " [" + remark->second + "]";
  return text;
}

}  // namespace hostprogram

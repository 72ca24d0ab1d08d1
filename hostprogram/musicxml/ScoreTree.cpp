/*
 * Parses a score text into a pugixml tree, refuses any root other than a partwise score, and turns
 * byte offsets into line numbers for messages. The tree is parsed from the object's own copy of
 * the text, so the offset of a failed parse or of a node can be counted against that copy later.
 */
#include "hostprogram/musicxml/ScoreTree.h"

#include <algorithm>

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

ScoreTree::ScoreTree(const std::string& text, const std::string& fileName)
    : text_(text), fileName_(fileName), document_(std::make_unique<pugi::xml_document>()) {
  const auto parsed =
      document_->load_buffer(text_.data(), text_.size(), kParseFlags, pugi::encoding_utf8);
  if (!parsed) {
    const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0));
    const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const size_t column = lineStart == std::string::npos ? offset + 1 : offset - lineStart;
    throw ProgramError(
        fileName + ":" + std::to_string(LineOf(offset)) + ":" + std::to_string(column),
        std::string("malformed XML: ") + parsed.description());
  }
  const std::string rootName = Root().name();
  if (rootName == "score-timewise") {
    throw ProgramError(fileName, "a timewise score; only partwise scores are read");
  }
  if (rootName != "score-partwise") {
    throw ProgramError(fileName, "not a MusicXML score (root element <" + rootName + ">)");
  }
}

std::string ScoreTree::Where(pugi::xml_node node) const {
  const ptrdiff_t offset = node.offset_debug();
  if (offset < 0) return fileName_;
  return fileName_ + ":" + std::to_string(LineOf(static_cast<size_t>(offset)));
}

size_t ScoreTree::LineOf(size_t offset) const {
  const auto end = text_.begin() + static_cast<ptrdiff_t>(std::min(offset, text_.size()));
  return 1 + static_cast<size_t>(std::count(text_.begin(), end, '\n'));
}

}  // namespace hostprogram

// The parsed root score, kept as written.
#pragma once

#include <cstddef>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace hostprogram {

// The element tree of a score text (UTF-8; ScoreFile decodes other
// encodings). Whitespace, comments, processing
// instructions, the declaration and the doctype stay nodes of the tree and
// line ends are not normalised, so every node read from the text knows its
// byte offset in it and a node printed raw keeps its inner layout.
class ScoreTree {
 public:
  static constexpr unsigned kParseFlags =
      (pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

  // Throws ProgramError naming fileName, the line and the column when the
  // text is not well-formed XML or is not a partwise score.
  ScoreTree(const std::string& text, const std::string& fileName);

  pugi::xml_node Root() const { return document_->document_element(); }
  const std::string& Text() const { return text_; }
  const std::string& FileName() const { return fileName_; }

  // "name:line" for the place of a node read from the text, "name" for one
  // made since.
  std::string Where(pugi::xml_node node) const;
  // 1-based line of a byte offset.
  size_t LineOf(size_t offset) const;

 private:
  std::string text_;
  std::string fileName_;
  std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace hostprogram

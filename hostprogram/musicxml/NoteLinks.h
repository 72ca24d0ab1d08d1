// The ties and slurs between the notes of a score.
#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace hostprogram {

// Pairs each end of a tie or slur of the score with its other end: a tie's
// start with the next stop of the same staff and pitch in its part, a slur's
// start with the next stop of the same number in its part. Lets a note that
// goes take the other ends of its ties and slurs with it, so that every one
// left starts and ends.
class NoteLinks {
 public:
  explicit NoteLinks(pugi::xml_node root);

  // Which of a note's links count.
  enum class Kinds { kTies, kSlurs, kTiesAndSlurs };

  // What a note shares with another: a tie or a slur (of a number), and the
  // type of the other's end ("start", "stop").
  struct End {
    pugi::xml_node note;
    bool tie = true;
    std::string number;
    std::string type;
  };

  // The other ends of note's ties or slurs.
  std::vector<End> PartnersOf(pugi::xml_node note, Kinds kinds) const;

  // Removes the other ends of note's ties or slurs from their notes; returns
  // the notes it changed.
  std::vector<pugi::xml_node> CutPartnersOf(pugi::xml_node note, Kinds kinds) const;

  // The slurs of from now start or end on to, which took them over.
  void MoveSlurs(pugi::xml_node from, pugi::xml_node to);

 private:
  void Pair(pugi::xml_node part);
  void Link(pugi::xml_node start, pugi::xml_node stop, bool tie, const std::string& number);

  std::map<pugi::xml_node, std::vector<End>> partners_;
};

}  // namespace hostprogram

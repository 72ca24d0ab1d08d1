/*
 * Turns a <clef> element into words through a fixed table of signs and lines. FirstOf walks a
 * part's measures in file order and hands the first clef that fits the staff to Of. Of settles the
 * line, tries the table, and otherwise builds a phrase from the sign and the line; both ways end
 * with the wording of the octave change.
 */
#include "hostprogram/musicxml/ClefName.h"

#include <string_view>

namespace hostprogram {

namespace {

struct KnownClef {
  std::string_view sign;
  int line;  // 0: any line
  const char* name;
};

// The lines a sign takes when the file gives none are MusicXML's own.
constexpr KnownClef kKnown[] = {
    {"G", 2, "treble"},
    {"G", 1, "French violin"},
    {"F", 4, "bass"},
    {"F", 3, "baritone"},
    {"F", 5, "subbass"},
    {"C", 1, "soprano"},
    {"C", 2, "mezzo-soprano"},
    {"C", 3, "alto"},
    {"C", 4, "tenor"},
    {"C", 5, "baritone C"},
    {"percussion", 0, "percussion"},
    {"TAB", 0, "tablature"},
    {"jianpu", 0, "jianpu"},
    {"none", 0, "none"},
};

// The 0 for other signs also keeps " on line" out of the built phrase.
int DefaultLine(std::string_view sign) {
  if (sign == "G") return 2;
  if (sign == "F") return 4;
  if (sign == "C") return 3;
  return 0;
}

// Larger changes keep their number and sign, so -3 gives ", -3 octaves".
std::string OctaveChange(int octaves) {
  switch (octaves) {
    case 0:
      return "";
    case 1:
      return ", an octave higher";
    case -1:
      return ", an octave lower";
    case 2:
      return ", two octaves higher";
    case -2:
      return ", two octaves lower";
  }
  return ", " + std::to_string(octaves) + " octaves";
}

}  // namespace

std::string ClefName::FirstOf(pugi::xml_node part, uint16_t staff) {
  for (auto measure : part.children("measure")) {
    for (auto attributes : measure.children("attributes")) {
      for (auto clef : attributes.children("clef")) {
        // A clef without a number reads as 0 and answers for whichever staff is asked.
        const int number = clef.attribute("number").as_int(0);
        if (number == 0 || number == staff) return Of(clef);
      }
    }
  }
  return "";
}

std::string ClefName::Of(pugi::xml_node clef) {
  const std::string_view sign = clef.child_value("sign");
  const int line = clef.child("line") ? clef.child("line").text().as_int() : DefaultLine(sign);
  const std::string octaves = OctaveChange(clef.child("clef-octave-change").text().as_int());
  for (const KnownClef& known : kKnown) {
    if (known.sign == sign && (known.line == 0 || known.line == line)) return known.name + octaves;
  }
  const std::string on = line == 0 ? "" : " on line " + std::to_string(line);
  return std::string(sign) + " clef" + on + octaves;
}

}  // namespace hostprogram

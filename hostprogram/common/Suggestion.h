// The name a user most likely meant when a name is not known: a misspelt
// option, command or staff name is answered with "did you mean ...?".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hostprogram {

// Finding a near name.
class Suggestion {
 public:
  // The one known name nearest to text (case ignored) when it is near
  // enough to be a slip: at most one change in four letters, at least one,
  // counting a letter added, left out, changed or two letters swapped; none
  // when no name is that near or two are equally near.
  static std::optional<std::string> For(const std::string& text,
                                        const std::vector<std::string>& known);

  // "; did you mean X?" for the near name, or empty.
  static std::string Phrase(const std::string& text, const std::vector<std::string>& known);

  // The same among names whose case matters (measure numbers such as "X1"):
  // the one known name that differs from text in case alone, else the near
  // name as For finds it, unless another name differs from that one in case
  // alone.
  static std::string CasedPhrase(const std::string& text, const std::vector<std::string>& known);

  // The changes between two texts, case ignored (each letter added, left
  // out, changed, or two neighbours swapped, counts one).
  static size_t Distance(const std::string& a, const std::string& b);
};

}  // namespace hostprogram

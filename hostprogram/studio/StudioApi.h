// The studio's JSON API, apart from HTTP: each call takes what the server
// read of a request (the page's session id, the body) and gives the reply's
// status and body. One call at a time runs, since every tab's work goes
// through the host's one document.
//
//   POST /api/session   a new session for a page that loaded, with the
//                       score named at start open: {"session", "maxUpload"}
//   GET  /api/score     the tab's score: staves, measures, layers, source,
//                       undo and redo, the engraving and the last answer
//                       (the answers of the calls below that change the
//                       tab carry its engraving as the change from the
//                       version before the call, see StudioTab::StateSince)
//   POST /api/score     opens a score file (the body; its name in a header)
//   POST /api/source    SET SOURCE: {"staves": [first, last],
//                       "measures": [first, last], "start": position,
//                       "end": position}, the positions (optional: whole
//                       measures) as the command line's --start and --end
//   POST /api/command   {"command": "merge", "staves": [...], "measures": [...]}
//   POST /api/undo, /api/redo
//   GET  /api/result    the score file as it now is
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "hostprogram/studio/ScoreRunner.h"
#include "hostprogram/studio/StudioTabs.h"

namespace hostprogram {

// The API's calls.
class StudioApi {
 public:
  // The largest score file (or other request body) the studio takes.
  static constexpr size_t kMaxUpload = 32 * 1024 * 1024;

  struct Reply {
    int status = 200;
    // With its charset, so that the HTTP library sends it uncompressed (see
    // PageFiles).
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    // For the result: the name to save it under.
    std::string fileName;
  };

  // startTab is the score named at start, opened in every new session.
  StudioApi(ScoreRunner& runner, std::optional<StudioTab> startTab)
      : runner_(runner), startTab_(std::move(startTab)) {}

  Reply NewSession();
  Reply GetScore(const std::string& session);
  // fileName is the name the page gives the file; only its last part is
  // used, and only to tell its kind and to name it in messages.
  Reply OpenScore(const std::string& session, const std::string& fileName,
                  const std::string& bytes);
  Reply SetSource(const std::string& session, const std::string& body);
  Reply Command(const std::string& session, const std::string& body);
  Reply Undo(const std::string& session);
  Reply Redo(const std::string& session);
  Reply Result(const std::string& session);

  // The file name that a name from a request stands for: its last part, with
  // only letters, digits, spaces and ._-()+ kept, at most kMostNameLength
  // long with its extension kept, no leading dot, never empty.
  static std::string SafeFileName(const std::string& name);
  static constexpr size_t kMostNameLength = 120;

  // The body of an error reply: {"error": message}. Text that is not valid
  // UTF-8 (a byte of a score file that a message quotes) is sent with each
  // such byte as U+FFFD.
  static std::string ErrorBody(const std::string& message);

 private:
  // The tab of a session, or the reply that says why there is none.
  StudioTab* TabOf(const std::string& session, Reply& refusal);
  static Reply Error(int status, const std::string& message);
  static Reply Json(const nlohmann::json& body);
  // The passage a request names, in the tab's staves and measures, its
  // positions counted 1024 to a quarter note; throws ProgramError for one
  // the score lacks.
  static Passage PassageOf(const StudioTab& tab, const nlohmann::json& request);

  std::mutex mutex_;
  ScoreRunner& runner_;
  std::optional<StudioTab> startTab_;
  StudioTabs tabs_;
};

}  // namespace hostprogram

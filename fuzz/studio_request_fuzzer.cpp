// Fuzz target: the studio's requests as its server answers them, in-process
// (StudioRequests, which the HTTP server drives too): the guard's checks of
// a request's head, then the page's files and the API, with the module the
// fuzz build made (zenktonvex64.fxt beside this program) running every SET
// SOURCE and command. An input is a RequestScript: requests in one session,
// opened anew for each input. Every answer must be
// - of a 2xx or 4xx status: nothing the studio is sent makes it fail (500);
// - a JSON object, and for a 4xx one whose "error" says why, except a page
//   file or the saved score, which the studio sends as they are.
// An exception that escapes the studio, which the server would answer with
// 500, escapes the target too, where libFuzzer counts it as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fuzz/RequestScript.h"
#include "fuzz/Violation.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/engraving/StudioFolder.h"
#include "hostprogram/session/ModuleLoader.h"
#include "hostprogram/studio/PageFiles.h"
#include "hostprogram/studio/RequestGuard.h"
#include "hostprogram/studio/ScoreRunner.h"
#include "hostprogram/studio/StudioApi.h"
#include "hostprogram/studio/StudioRequests.h"
#include "simhost/Host.h"

using hostprogram::StudioApi;
using hostprogram::StudioRequests;

namespace {

// The module and the page's files, loaded for the whole run: a module is
// never unloaded while libFuzzer counts its coverage, so the host version
// is fixed and no score's own reloads it.
struct Studio {
  hostprogram::ScoreRunner runner{
      sim::TheHost(), hostprogram::ModuleLoader::ProgramDirectory() + "/zenktonvex64.fxt",
      sim::Host::kDefaultVersion};
  std::optional<hostprogram::PageFiles> files;
};

Studio& TheStudio() {
  static Studio studio;
  return studio;
}

bool IsSentAsItIs(const StudioRequests::Request& request, const StudioApi::Reply& reply) {
  if (reply.status != 200) return false;
  const auto& paths = hostprogram::PageFiles::Names();
  return paths.count(request.path) != 0 || request.path == "/api/result";
}

void Check(const StudioRequests::Request& request, const StudioApi::Reply& reply) {
  const bool success = reply.status >= 200 && reply.status < 300;
  Require(success || (reply.status >= 400 && reply.status < 500),
          "an answer of a status other than 2xx or 4xx");
  if (IsSentAsItIs(request, reply)) return;
  const auto body = nlohmann::json::parse(reply.body, nullptr, false);
  Require(body.is_object(), "an answer that is not a JSON object");
  Require(success || (body.contains("error") && body["error"].is_string()),
          "a refusal that does not say why");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Studio& studio = TheStudio();
  try {
    studio.runner.Start();
    studio.files.emplace(hostprogram::StudioFolder::Path());
  } catch (const hostprogram::ProgramError& error) {
    std::fprintf(stderr, "cannot start the studio: %s\n", error.what());
    std::exit(1);
  }
  return 0;
}

// data: libFuzzer's input, owned by libFuzzer and read during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Studio& studio = TheStudio();
  StudioApi api(studio.runner, std::nullopt);
  const hostprogram::RequestGuard guard("127.0.0.1", 8080, StudioApi::kMaxUpload);
  StudioRequests requests(guard, *studio.files, api);
  const std::string session = nlohmann::json::parse(api.NewSession().body)["session"];
  const RequestScript script(data, size, session);
  for (const auto& request : script.Requests()) {
    const auto refusal = requests.Refusal(request.head);
    Check(request, refusal ? *refusal : requests.Answer(request));
  }
  return 0;
}

// The last step: over the line to the caller, asks for a description of every upload that
// came without one and lists the answers.
#include <optional>
#include <string>

#include "board/listing_line.h"
#include "books/books_steps.h"
#include "books/listing.h"
#include "books/upload_lines.h"
#include "console/console.h"
#include "door/door_channel.h"
#include "door/session_clock.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "translog/log_entry.h"

namespace tarvik {
namespace {

constexpr bool kEcho = true;
constexpr std::size_t kNameColumns = 15;  // the answer starts in column 16
constexpr std::size_t kListedAnswer = 45;

void SendGreeting() {
  DoorClearScreen(kEcho);
  DoorSendLine(kEcho, "Tarvik v2.1 - from the Tarvik project");
  DoorSendLine(kEcho, "");
  DoorSendLine(kEcho, "The following files were uploaded with no file descriptions!");
  DoorSendLine(kEcho, "You can add descriptions directly into your Bimodem.Pth file");
  DoorSendLine(kEcho, "before uploading and you will bypass this prompt!");
  DoorSendLine(kEcho, "");
  DoorSendText(kEcho, "Press [Enter] to Continue: ");
}

// The caller's Enter, not echoed. The time left is counted in every pass, so a caller who
// stays connected and sends nothing is timed out like one who stops typing; the wait for
// the caller begins now, not when the program started. A key typed locally is taken only
// together with a character from the caller, so it must not wake this wait.
bool WaitForEnter() {
  g_session.LastActivity = SecondsSinceMidnight();
  int last = kNoChar;
  do {
    GiveUpTimeSlice(/*wake_on_local_key=*/false);
    g_session.TimeLeft = MinutesLeft(g_session.BaseTime, g_session.AllowedMinutes);
    if (DoorCharReady()) last = DoorReadChar();
    // The rest of what the caller sent is looked through at once.
    if (last != '\r' && DoorSkipTo('\r')) last = '\r';
  } while (DoorCarrier() && g_session.TimeLeft != 0 && last != '\r');
  return DoorCarrier() && g_session.TimeLeft != 0;
}

void SendQuestionsHeader() {
  DoorSendLine(kEcho, "");
  DoorSendLine(kEcho, "Please enter File Descriptions for the following files:");
  if (g_run.PrivateUploads) {
    DoorSendLine(kEcho, "(Begin Descriptions with a '/' for Private Uploads.)");
  }
  DoorSendLine(kEcho, "");
  DoorSendLine(kEcho, "              [-------------------------------------------------]");
}

// Each answer is listed under its own short lock, at the listing's end as it is then, so a
// slow caller never holds up another node. An upload left without an answer is listed too,
// with an empty description: a file that no listing names is one other callers never find.
void ListAnswer(UploadEntry& entry, const std::string& answer) {
  if (answer.empty() && entry.Listed) return;
  // The '/' that marks a private answer stays in the listed description.
  bool to_private = g_run.PrivateUploads && !answer.empty() && answer[0] == '/';
  UploadLines listing(to_private ? kPrivateListing : kFilesListing);
  listing.Add(entry, answer);
  listing.Close();
}

void AskAbout(UploadEntry& entry) {
  std::string name = SplitPath(entry.Path).NameAndExtension();
  DoorSendText(kEcho, name);
  for (std::size_t i = name.size(); i < kNameColumns; ++i) DoorSendText(kEcho, " ");
  Text<255> answer = DoorReadLine(kEcho);
  DoorSendLine(kEcho, "");
  ListAnswer(entry, answer.str().substr(0, kListedAnswer));
}

// The uploads the prompt is about: still on disk, and without a description.
template <typename Visit>
void ForEachUndescribed(Visit visit) {
  for (int16_t i = 0; i < g_run.UploadCount; ++i) {
    UploadEntry& entry = g_run.Uploads[static_cast<std::size_t>(i)];
    if (!entry.Description.empty()) continue;
    if (!EntryFileSizeKB(entry, g_run.FileKB)) continue;
    visit(entry);
  }
}

// The lines of the uploads still unlisted, gathered in one write per listing.
void ListLeftOver() {
  std::optional<UploadLines> files, private_files;
  for (int16_t i = 0; i < g_run.UploadCount; ++i) {
    UploadEntry& entry = g_run.Uploads[static_cast<std::size_t>(i)];
    if (!entry.Credited || entry.Listed || !EntryFileSizeKB(entry, g_run.FileKB)) continue;
    std::optional<UploadLines>& listing = entry.Private ? private_files : files;
    if (!listing) listing.emplace(entry.Private ? kPrivateListing : kFilesListing);
    listing->Add(entry, entry.Description);
  }
  if (files) files->Close();
  if (private_files) private_files->Close();
}

}  // namespace

void PromptForDescription() {
  g_run.CurrentProcedure = tags::kPromptForDescription;
  g_session.BaseTime = SecondsSinceMidnight();
  g_session.AllowedMinutes = 5;
  g_session.TimeLeft = 5;
  if (!g_run.BaudOverride.empty()) g_run.BaudText = g_run.BaudOverride.str();
  if (!DoorOpen(g_run.PortName, g_run.BaudText)) {
    ListLeftOver();
    return;
  }
  ConsoleDelay(2000);
  // What the transfer program's last bytes left on the line is no answer.
  DoorPurgeInput();
  SendGreeting();
  // Hung up or timed out: the channel is left for the end of the run.
  if (!WaitForEnter()) {
    ListLeftOver();
    return;
  }
  SendQuestionsHeader();
  // The listings are there (created when missing) before the first question, and one that
  // cannot be opened ends the run before the caller types in vain.
  OpenUploadListing(kFilesListing).Close();
  if (g_run.PrivateUploads) OpenUploadListing(kPrivateListing).Close();
  ForEachUndescribed(AskAbout);
  DoorClose();
}

bool AnyUploadUnlisted() {
  for (int16_t i = 0; i < g_run.UploadCount; ++i) {
    const UploadEntry& entry = g_run.Uploads[static_cast<std::size_t>(i)];
    if (entry.Credited && !entry.Listed) return true;
  }
  return false;
}

void ListUnlistedUploads() {
  if (!AnyUploadUnlisted()) return;
  g_run.CurrentProcedure = tags::kPromptForDescription;
  ListLeftOver();
}

}  // namespace tarvik

/*
 * Runs a list of wizard steps against a setup program by writing them as a tab-separated script,
 * starting the Windows-side wizard driver under wine, and parsing the records it prints back into
 * a WizardResult. While the driver runs on a second thread, this thread polls an exchange folder
 * and answers the driver's handshake files, taking screenshots or calling the test's callback.
 * Parsing is line by line: a STATE record opens a snapshot that the WINDOW and CONTROL lines after
 * it fill in until END. The WizardState and WizardResult lookups then search those snapshots by
 * role, id or label.
 */
#include "wizard_run.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host_process.h"
#include "record_escaping.h"

#ifndef TLV_WINDOWS_BIN_DIR
#error "TLV_WINDOWS_BIN_DIR must name the Windows build's bin folder (set by tests/e2e/CMakeLists.txt)"
#endif

namespace fs = std::filesystem;

namespace tlv_e2e {

namespace wizard {
WizardStep WaitPage(const std::string& title) { return {"wait-page", {title}}; }
WizardStep WaitControl(int id) { return {"wait-control", {std::to_string(id)}}; }
WizardStep WaitText(int id, const std::string& text) { return {"wait-text", {std::to_string(id), text}}; }
WizardStep State(const std::string& label) { return {"state", {label}}; }
WizardStep SetText(int id, const std::string& text) { return {"set-text", {std::to_string(id), text}}; }
WizardStep Select(int id, const std::string& item) { return {"select", {std::to_string(id), item}}; }
WizardStep Check(int id, bool checked) { return {"check", {std::to_string(id), checked ? "1" : "0"}}; }
WizardStep Click(int id) { return {"click", {std::to_string(id)}}; }
WizardStep Answer(int button, const std::string& shot) {
  WizardStep step{"answer", {std::to_string(button)}};
  if (!shot.empty()) step.arguments.push_back(shot);
  return step;
}
WizardStep Shot(const std::string& name) { return {"shot", {name}}; }
WizardStep Handshake(const std::string& name) { return {"handshake", {name}}; }
WizardStep CloseWizard() { return {"close-wizard", {}}; }
WizardStep PressEnter() { return {"press-enter", {}}; }
WizardStep CloseBackground() { return {"close-background", {}}; }
WizardStep Sleep(int milliseconds) { return {"sleep", {std::to_string(milliseconds)}}; }
WizardStep Walk(const std::string& prefix) { return {"walk", {prefix}}; }
WizardStep WaitEnd() { return {"wait-end", {}}; }
}  // namespace wizard

namespace {

using std::chrono::milliseconds;

// Added to the whole-run timeout when the host waits for the driver, so the driver's own --timeout
// normally ends the run first and can still report what it saw.
const milliseconds kDriverGrace(30000);
// How often the exchange folder is scanned while the driver runs; a handshake can wait up to this
// long before it is served.
const milliseconds kExchangePoll(50);

// Produces one line per step: the verb, then each argument escaped and preceded by a tab. An empty
// list gives an empty script.
std::string FormatScript(const std::vector<WizardStep>& steps) {
  std::string script;
  for (const WizardStep& step : steps) {
    script += step.verb;
    for (const std::string& argument : step.arguments) script += "\t" + EscapeRecordText(argument);
    script += "\n";
  }
  return script;
}

// Reads the whole file byte for byte; a file that cannot be opened reads as an empty string.
std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Answers the driver's handshake files: a screenshot for NAME.shot, the test's callback for NAME.wait.
// Each file is removed once its work is done, which lets the driver go on.
void ServeExchange(const fs::path& exchange, const WizardOptions& options, WizardResult* result) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(exchange, error)) {
    std::string file = entry.path().filename().string();
    if (EndsWith(file, ".shot")) {
      std::string name = file.substr(0, file.size() - 5);
      if (options.screen == nullptr || options.shot_folder.empty()) {
        result->errors.push_back("screenshot " + name + " asked for without a screen and a shot folder");
      } else {
        fs::create_directories(options.shot_folder, error);
        std::string png = (fs::path(options.shot_folder) / (name + ".png")).string();
        if (options.screen->Capture(png)) {
          result->shots.push_back(png);
        } else {
          result->errors.push_back("import could not take " + png);
        }
      }
    } else if (EndsWith(file, ".wait")) {
      if (options.on_handshake) options.on_handshake(file.substr(0, file.size() - 5));
    } else {
      continue;
    }
    fs::remove(entry.path(), error);
  }
}

// `ok` is true only when all four comma-separated numbers were read, in the order left, top,
// right, bottom.
ScreenRect ParseRect(const std::string& field, bool* ok) {
  ScreenRect rect;
  *ok = std::sscanf(field.c_str(), "%d,%d,%d,%d", &rect.left, &rect.top, &rect.right, &rect.bottom) == 4;
  return rect;
}

// Rejects empty text and any trailing characters: "12x" writes 12 to `number` but returns false.
// `number` is written even when the call fails.
bool ParseInt(const std::string& field, int* number) {
  if (field.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(field.c_str(), &end, 10);
  *number = static_cast<int>(value);
  return *end == '\0';
}

// Accepts only "0" or "1" and leaves `flag` untouched on anything else.
bool ParseFlag(const std::string& field, bool* flag) {
  if (field != "0" && field != "1") return false;
  *flag = field == "1";
  return true;
}

// Expects exactly seven fields: the record kind, which window it is, class, caption, visible,
// enabled and the rectangle. An unknown window name rejects the line. `present` is set before the
// other fields are checked, so a malformed line can still mark the window present.
bool ParseWindow(const std::vector<std::string>& fields, WizardState* state) {
  if (fields.size() != 7) return false;
  WindowState* window = fields[1] == "frame" ? &state->frame
                        : fields[1] == "page" ? &state->page
                        : fields[1] == "background" ? &state->background
                                                    : nullptr;
  bool ok = window != nullptr;
  if (!ok) return false;
  window->present = true;
  window->rect = ParseRect(fields[6], &ok);
  return ok && UnescapeRecordField(fields[2], &window->class_name) &&
         UnescapeRecordField(fields[3], &window->caption) && ParseFlag(fields[4], &window->visible) &&
         ParseFlag(fields[5], &window->enabled);
}

// Fields 1 to 10 are fixed, and every field after them is one item of a list or combo box. Any
// field that fails to parse drops the whole control, so a partly read control never reaches the
// state.
bool ParseControl(const std::vector<std::string>& fields, WizardState* state) {
  if (fields.size() < 11) return false;
  ControlState control;
  bool ok = true;
  control.rect = ParseRect(fields[10], &ok);
  ok = ok && UnescapeRecordField(fields[1], &control.role) && ParseInt(fields[2], &control.id) &&
       UnescapeRecordField(fields[3], &control.class_name) && UnescapeRecordField(fields[4], &control.text) &&
       ParseFlag(fields[5], &control.visible) && ParseFlag(fields[6], &control.enabled) &&
       ParseInt(fields[7], &control.checked) && ParseInt(fields[8], &control.selected) &&
       ParseInt(fields[9], &control.value);
  for (size_t i = 11; ok && i < fields.size(); ++i) {
    std::string item;
    ok = UnescapeRecordField(fields[i], &item);
    control.items.push_back(item);
  }
  if (ok) state->controls.push_back(control);
  return ok;
}

// Returns false for a line that is no well-formed record. `open_state` is the state being read between
// STATE and END, or null.
bool ParseRecord(const std::vector<std::string>& fields, WizardResult* result, WizardState** open_state) {
  const std::string& kind = fields[0];
  if (kind == "STATE") {
    result->states.emplace_back();
    *open_state = &result->states.back();
    return fields.size() == 2 && UnescapeRecordField(fields[1], &(*open_state)->label);
  }
  if (kind == "WINDOW") return *open_state != nullptr && ParseWindow(fields, *open_state);
  if (kind == "CONTROL") return *open_state != nullptr && ParseControl(fields, *open_state);
  if (kind == "END") {
    bool ok = *open_state != nullptr && fields.size() == 1;
    *open_state = nullptr;
    return ok;
  }
  // Only the step number is stored. The third field is required but not read.
  if (kind == "STEP") return fields.size() == 3 && ParseInt(fields[1], &result->steps_done);
  if (kind == "FAILED") {
    return fields.size() == 3 && ParseInt(fields[1], &result->failed_step) &&
           UnescapeRecordField(fields[2], &result->failure);
  }
  if (kind == "HANDSHAKE") {
    std::string name;
    if (fields.size() != 2 || !UnescapeRecordField(fields[1], &name)) return false;
    result->handshakes.push_back(name);
    return true;
  }
  if (kind == "SHOT") return fields.size() == 2;  // the host side listed the file when it took it
  // Any other kind is handed to the general watch-record parser, which decides whether the line is
  // acceptable.
  return ParseWatchRecord(fields, result);
}

}  // namespace

// Linear search; when several controls share the role and id, the first one recorded wins.
const ControlState* WizardState::FrameControl(int id) const {
  for (const ControlState& control : controls) {
    if (control.role == "frame" && control.id == id) return &control;
  }
  return nullptr;
}

const ControlState* WizardState::PageControl(int id) const {
  for (const ControlState& control : controls) {
    if (control.role == "page" && control.id == id) return &control;
  }
  return nullptr;
}

std::string WizardState::PageText(int id) const {
  const ControlState* control = PageControl(id);
  return control != nullptr ? control->text : std::string();
}

bool WizardState::Shows(int frame_button) const {
  const ControlState* button = FrameControl(frame_button);
  return button != nullptr && button->visible;
}

bool WizardState::Offers(int frame_button) const {
  const ControlState* button = FrameControl(frame_button);
  return button != nullptr && button->visible && button->enabled;
}

// A missing label returns a shared empty state instead of null, so callers can chain PageTitle()
// and similar calls. That state has frame.present false.
const WizardState& WizardResult::State(const std::string& label) const {
  static const WizardState kNone;
  for (const WizardState& state : states) {
    if (state.label == label) return state;
  }
  return kNone;
}

bool WizardResult::Completed() const { return failure.empty() && !timed_out && exit_code && errors.empty(); }

// The raw text is kept so that operator<< can print it. A bad line adds an error but does not stop
// parsing, so the lines after it are still read.
WizardResult ParseWizardRecords(const std::string& records) {
  WizardResult result;
  result.records = records;
  std::istringstream lines(records);
  std::string line;
  WizardState* open_state = nullptr;
  while (std::getline(lines, line)) {
    if (!ParseRecord(SplitRecordFields(line), &result, &open_state)) {
      result.errors.push_back("unreadable driver record: " + line);
    }
  }
  return result;
}

std::ostream& operator<<(std::ostream& out, const WizardResult& result) {
  if (!result.failure.empty()) out << "step " << result.failed_step << " failed: " << result.failure << "\n";
  for (const std::string& error : result.errors) out << "error: " << error << "\n";
  return out << "driver records:\n" << result.records;
}

WizardResult RunWizard(WineSession& session, const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<WizardStep>& steps, const WizardOptions& options) {
  // The driver path is fixed when the program is built, from the Windows build's bin folder.
  const std::string driver = std::string(TLV_WINDOWS_BIN_DIR) + "/wizard_driver.exe";
  WizardResult result;
  if (!fs::exists(driver)) {
    result.errors.push_back(driver + " not found; build the Windows side first");
    return result;
  }
  // The run name prefixes every file of this run: the script, the exchange folder, stdout and
  // stderr.
  std::string run_name = session.NewRunName();
  fs::path exchange = run_name + "-exchange";
  fs::create_directories(exchange);
  std::ofstream(run_name + "-script.txt", std::ios::binary) << FormatScript(steps);

  HostCommand command;
  // A program starting with '/' is treated as a host path and converted. Anything else is passed
  // to the driver unchanged as a Windows path. The program's own arguments follow after "--".
  command.arguments = {"wine",
                       driver,
                       "--script",
                       session.ToWindowsPath(run_name + "-script.txt"),
                       "--exchange",
                       session.ToWindowsPath(exchange.string()),
                       "--timeout",
                       std::to_string(options.timeout.count()),
                       "--step-timeout",
                       std::to_string(options.step_timeout.count()),
                       "--",
                       !program.empty() && program[0] == '/' ? session.ToWindowsPath(program) : program};
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  command.environment = session.Environment();
  command.output_path = run_name + ".out";
  command.error_path = run_name + ".err";

  // The driver runs beside this thread, which serves its handshakes.
  std::atomic<bool> finished{false};
  HostCommandResult ran;
  // `ran` and `finished` are shared with this thread. `ran` is read only after join(), and
  // `finished` is atomic because the loop below polls it.
  std::thread runner([&] {
    ran = RunHostCommand(command, options.timeout + kDriverGrace);
    finished = true;
  });
  // Screenshots and errors from serving handshakes are collected apart from the parsed result,
  // because the result is rebuilt from the driver's output after the run.
  WizardResult served;
  while (!finished) {
    ServeExchange(exchange, options, &served);
    std::this_thread::sleep_for(kExchangePoll);
  }
  runner.join();

  // Rebuilding from the output file replaces everything above. Shot paths come only from the host
  // side, since SHOT records are merely validated, and serving errors are appended to the parsed
  // ones.
  result = ParseWizardRecords(ReadTextFile(command.output_path));
  result.shots = served.shots;
  result.errors.insert(result.errors.end(), served.errors.begin(), served.errors.end());
  if (!ran.started) {
    result.errors.push_back(ran.problem);
  } else if (ran.killed) {
    result.timed_out = true;
    result.errors.push_back("the wizard driver itself did not end and was killed");
  } else if (!result.exit_code && !result.timed_out && result.failure.empty() && result.errors.empty()) {
    result.errors.push_back("the wizard driver ended without a result (status " + std::to_string(ran.exit_status) +
                            "): " + ReadTextFile(command.error_path));
  }
  return result;
}

}  // namespace tlv_e2e

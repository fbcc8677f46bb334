/*
 * Runs a file dialog over Folder and reports the result through a callback. Awake builds the panel
 * once and hides it; OpenProject and SaveProject go through Show, which resets the state, fills
 * the list and shows the panel. Confirm sends the typed name through ResolveName, and a refusal
 * leaves the dialog open with a message. A successful Confirm and a Cancel both run Close and then
 * the stored callback. Awake has to come first, because the dialog's methods use the widgets it
 * creates without checking them.
 */
#include "editor/win_file_controllor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/editor_widgets.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"

namespace fs = std::filesystem;
using namespace engine;
using namespace EditorWidgets;

namespace {

constexpr float kPanelW = 660, kPanelH = 820;
constexpr float kRowH = 52, kRowGap = 4;
constexpr float kListH = 440;

// Cuts spaces and tabs at both ends and keeps inner ones: "  my map " gives "my map", and a string
// of blanks gives an empty one.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void WinFileControllor::Awake() {
  Instance = this;
  if (!GetComponent<RectTransform>()) GetNode().AddComponent<RectTransform>()->StretchToParent();
  BuildPanel();
  panel_->SetActive(false);
}

void WinFileControllor::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void WinFileControllor::Update() {
  if (!open_) return;
  Input& in = GetScene().GetInput();
  if (in.GetKeyDown(KeyReturn))
    Confirm();
  else if (in.GetKeyDown(KeyEscape))
    Cancel();
}

std::string WinFileControllor::ResolveName(const std::string& folder, const std::string& rawName,
                                           const std::string& filter, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  std::string name = Trim(rawName);
  if (name.empty()) return fail("Type a file name.");
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    return fail("A file name cannot hold a path separator (/ or \\).");
  if (name.find("..") != std::string::npos) return fail("A file name cannot hold \"..\".");
  // Read as unsigned char because a signed one would make bytes from 0x80 up negative, and names
  // with UTF-8 letters would be refused as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return fail("A file name cannot hold control characters.");
  // With ".json", "one" becomes "one.json", "one.json" stays, and "one.txt" becomes
  // "one.txt.json". The comparison is case-sensitive, so "one.JSON" gets the extension added as
  // well.
  if (!filter.empty() && !EndsWith(name, filter)) name += filter;

  fs::path path = fs::path(folder) / name;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    // A link in the folder may point anywhere: only a file that really lies in the folder counts.
    fs::path real = fs::weakly_canonical(path, ec);
    // The folder is resolved too, so that a folder which is itself reached through a link still
    // equals the resolved parent of its files.
    fs::path home = fs::weakly_canonical(folder, ec);
    if (ec || real.parent_path() != home) return fail(Format("\"{0}\" lies outside the folder.", name));
  }
  if (error) error->clear();
  return path.string();
}

std::vector<std::string> WinFileControllor::ListFiles(const std::string& folder, const std::string& filter) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms do not throw on file system errors: a folder that cannot be opened gives
  // an empty list, and an error on the way ends the listing with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate code for the entry, so that one unreadable entry is skipped without ending the
    // loop through ec.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    std::string name = it->path().filename().string();
    if (filter.empty() || EndsWith(name, filter)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WinFileControllor::OpenProject(const std::string& filter, Chosen chosen) {
  Show(false, "Open map", "", filter, std::move(chosen));
}

void WinFileControllor::SaveProject(const std::string& fileTitle, const std::string& filter, Chosen chosen) {
  // A data folder without maps yet gets its folder on the first save.
  std::error_code ec;
  fs::create_directories(Folder, ec);
  Show(true, "Save map", fileTitle, filter, std::move(chosen));
}

const std::string& WinFileControllor::Message() const { return message_->text; }

Button* WinFileControllor::FileButton(const std::string& name) const {
  for (const auto& [file, button] : fileButtons_)
    if (file == name) return button;
  return nullptr;
}

void WinFileControllor::Show(bool saving, const std::string& title, const std::string& name, const std::string& filter,
                             Chosen chosen) {
  // A dialog still open is given up: its caller hears an empty path.
  if (open_) Cancel();
  // The new state is written after the Cancel above, which closes the panel and takes chosen_ for
  // the old caller.
  open_ = true;
  saving_ = saving;
  filter_ = filter;
  chosen_ = std::move(chosen);
  pendingOverwrite_.clear();
  title_->text = title + "  -  " + Folder;
  confirmLabel_->text = saving ? "Save" : "Open";
  nameInput_->SetText(name);
  SetMessage("");
  FillList();
  panel_->SetActive(true);
  panel_->SetAsLastSibling();
}

void WinFileControllor::Close() {
  open_ = false;
  if (nameInput_->IsFocused()) nameInput_->EndEdit();
  panel_->SetActive(false);
}

void WinFileControllor::Confirm() {
  if (!open_) return;
  std::string error;
  std::string path = ResolveName(Folder, nameInput_->GetText(), filter_, &error);
  if (path.empty()) {
    SetMessage(error);
    return;
  }
  std::error_code ec;
  bool exists = fs::exists(path, ec);
  // The first press on an existing file stores its path and returns; a second press with the same
  // path gets through. If "a.json" was asked about and the field now names an existing "b.json",
  // the paths differ and the question comes again.
  if (saving_ && exists && pendingOverwrite_ != path) {
    pendingOverwrite_ = path;
    SetMessage(Format("\"{0}\" exists. Press Overwrite to replace it.", fs::path(path).filename().string()));
    confirmLabel_->text = "Overwrite";
    return;
  }
  if (!saving_ && !exists) {
    SetMessage(Format("There is no file \"{0}\" here.", fs::path(path).filename().string()));
    return;
  }
  // The callback is moved out and the dialog closed before the call, so the callback can open the
  // dialog again without having its new state overwritten here.
  Chosen chosen = std::move(chosen_);
  Close();
  if (chosen) chosen(path);
}

void WinFileControllor::Cancel() {
  if (!open_) return;
  Chosen chosen = std::move(chosen_);
  Close();
  if (chosen) chosen("");
}

void WinFileControllor::SetMessage(const std::string& text) { message_->text = text; }

void WinFileControllor::BuildPanel() {
  // A dim layer over the whole screen keeps presses away from the editor while the dialog is up.
  Node* overlay = GetNode().CreateChild("FileDialog");
  overlay->AddComponent<RectTransform>()->StretchToParent();
  overlay->AddComponent<Image>()->color = Color{0, 0, 0, 0.6f};
  panel_ = overlay;

  Node* box = overlay->CreateChild("Panel");
  auto* boxRt = box->AddComponent<RectTransform>();
  boxRt->SetSizeDelta({kPanelW, kPanelH});
  box->AddComponent<Image>()->color = kPanel;

  title_ = LabelAt(box, "Title", "", 24, 20, 12, kPanelW - 40, 44, TextAnchor::MiddleLeft);
  title_->wrap = false;

  Image* view = Panel(box, "Files", 20, 64, kPanelW - 40, kListH, Color::Rgb(24, 36, 40));
  view->GetNode().AddComponent<RectMask2D>();
  auto* scroll = view->GetNode().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  listContent_ = view->GetNode().CreateChild("Content");
  auto* content = listContent_->AddComponent<RectTransform>();
  // Anchored across the top edge with the pivot at the top, the content takes the view's width and
  // grows downwards, so FillList has to set just its height.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  scroll->content = content;

  LabelAt(box, "NameCaption", "File name", 22, 20, 64 + kListH + 14, 160, 56);
  nameInput_ = MakeInput(box, "Name", "map name", 170, 64 + kListH + 14, kPanelW - 190, 56);
  message_ = LabelAt(box, "Message", "", 22, 20, 64 + kListH + 80, kPanelW - 40, 80, TextAnchor::UpperLeft,
                     Color::Rgb(255, 200, 120));
  float by = kPanelH - 96;
  // The buttons are placed from the right edge: Confirm at 660 - 20 - 380 - 20 = 240 and Cancel at
  // 450, which leaves 20 between them and 20 at the border.
  confirm_ = MakeButton(box, "Confirm", "Open", kPanelW - 20 - 2 * 190 - 20, by, 190, 76, kButtonGo);
  confirmLabel_ = confirm_->GetNode().FindChild("Label")->GetComponent<Text>();
  cancel_ = MakeButton(box, "Cancel", "Cancel", kPanelW - 20 - 190, by, 190, 76, kButtonWarn);
  confirm_->onClick.AddListener([this] { Confirm(); });
  cancel_->onClick.AddListener([this] { Cancel(); });
}

void WinFileControllor::FillList() {
  for (auto& [file, button] : fileButtons_) {
    // Detached first, so the old row is out of the list before the new ones are added, whenever
    // Destroy takes effect.
    button->GetNode().SetParent(&GetNode(), false);
    engine::Destroy(&button->GetNode());
  }
  fileButtons_.clear();
  files_ = ListFiles(Folder, filter_);
  float y = kRowGap;
  for (const std::string& name : files_) {
    Button* row = MakeButton(listContent_, name, name, 6, y, kPanelW - 52, kRowH, Color::Rgb(52, 78, 84),
                             Corner::TopLeft, 22);
    // The name is captured by value because the loop variable refers into files_, which the next
    // FillList replaces. Picking a row also drops a pending overwrite question, so even the same
    // file is asked about again.
    row->onClick.AddListener([this, name] {
      nameInput_->SetText(name);
      pendingOverwrite_.clear();
      confirmLabel_->text = saving_ ? "Save" : "Open";
      SetMessage("");
    });
    fileButtons_.emplace_back(name, row);
    y += kRowH + kRowGap;
  }
  // y ends as the content's full height: three files give 4 + 3 * 56 = 172. From eight files on, 4
  // + 8 * 56 = 452 exceeds the 440 of the view and the list needs scrolling.
  listContent_->GetComponent<RectTransform>()->SetSizeDelta({0, y});
  listContent_->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
}

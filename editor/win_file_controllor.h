#pragma once
// The editor's file chooser: a dialog over one folder (the data folder's "Map/" by default) listing
// its files with the filter's extension, with a name field. It never reaches outside that folder: a
// name holding a path separator or ".." is refused with a message, and so is a name whose file
// would resolve elsewhere. Saving over an existing file asks first.
//
// OpenProject / SaveProject show the dialog and hand the chosen full path to `chosen` when the
// author confirms; cancelling hands an empty path. Reached through Instance, set at creation.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class Button;
class Node;
class Text;
class TextInput;
}  // namespace engine

class WinFileControllor : public engine::Component {
 public:
  using Chosen = std::function<void(const std::string& path)>;
  static inline WinFileControllor* Instance = nullptr;

  std::string Folder;  // the folder the dialog shows

  void Awake() override;
  void OnDestroy() override;
  // Return confirms and Escape cancels while the dialog is up.
  void Update() override;

  // filter: the extension of the files shown and given to a name without one (".json").
  void OpenProject(const std::string& filter, Chosen chosen);
  // fileTitle: the name the field starts with.
  void SaveProject(const std::string& fileTitle, const std::string& filter, Chosen chosen);

  // Full path of `name` inside `folder`, the filter's extension added when missing. Empty with
  // `error` set when the name is empty, holds a path separator, "..", or a control character, or
  // (for an existing file or link) resolves outside the folder.
  static std::string ResolveName(const std::string& folder, const std::string& name, const std::string& filter,
                                 std::string* error);
  // The names of the folder's regular files with that extension, sorted.
  static std::vector<std::string> ListFiles(const std::string& folder, const std::string& filter);

  // ---- the dialog, for the scene and for tests ----
  bool IsOpen() const { return open_; }
  bool IsSaving() const { return saving_; }
  // What the dialog says (a refusal, the overwrite question), empty when nothing.
  const std::string& Message() const;
  const std::vector<std::string>& Files() const { return files_; }
  engine::TextInput* NameInput() const { return nameInput_; }
  engine::Button* ConfirmButton() const { return confirm_; }
  engine::Button* CancelButton() const { return cancel_; }
  // The list row of a file (null when the file is not listed).
  engine::Button* FileButton(const std::string& name) const;
  // The same as the buttons.
  void Confirm();
  void Cancel();

 private:
  void Show(bool saving, const std::string& title, const std::string& name, const std::string& filter, Chosen chosen);
  void Close();
  void BuildPanel();
  void FillList();
  void SetMessage(const std::string& text);

  bool open_ = false;
  bool saving_ = false;
  std::string filter_;
  std::string pendingOverwrite_;  // the path the author was asked about
  Chosen chosen_;
  std::vector<std::string> files_;
  engine::Node* panel_ = nullptr;
  engine::Text* title_ = nullptr;
  engine::Text* message_ = nullptr;
  engine::Text* confirmLabel_ = nullptr;
  engine::TextInput* nameInput_ = nullptr;
  engine::Button* confirm_ = nullptr;
  engine::Button* cancel_ = nullptr;
  engine::Node* listContent_ = nullptr;
  std::vector<std::pair<std::string, engine::Button*>> fileButtons_;
};

// Observable models of the window controls; the views mirror them and operators act through them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tintra {

// What changed, so that a view can redraw only that (an appended log line must not cost a copy
// of the whole text).
enum class Change { State, Caption, Text, Appended, Items, Selection, Check, Position, Range };

// Program-side setters change state and tell the observers, like the window API they replace.
// Operator actions (click, type, select, toggle, spin) act only on an enabled, visible control and
// then call the handler the owner installed, as a person's action would.
class Control {
 public:
  using Observer = std::function<void(Change)>;

  explicit Control(int id) : id_(id) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int id() const { return id_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  // Whether an operator can act on it now.
  bool isActionable() const { return enabled_ && visible_; }

  // Returns a token for `unobserve`.
  int observe(Observer observer);
  void unobserve(int token);

 protected:
  void notify(Change change);

 private:
  int id_;
  bool enabled_ = true;
  bool visible_ = true;
  int nextToken_ = 0;
  std::map<int, Observer> observers_;
};

class Button final : public Control {
 public:
  enum class Kind { Push, CheckBox, PushLikeCheckBox, Radio, PushLikeRadio };

  Button(int id, Kind kind, std::string caption)
      : Control(id), kind_(kind), caption_(std::move(caption)) {}

  Kind kind() const { return kind_; }
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  bool isChecked() const { return checked_; }
  void setChecked(bool checked);
  // Radio buttons that uncheck each other; set up by ControlSet::groupRadios.
  void setRadioGroup(std::vector<Button*> group) { radioGroup_ = std::move(group); }

  // Operator: a check box toggles, a radio button checks itself and unchecks its group, then
  // the handler runs.
  void click();
  std::function<void()> onClick;

 private:
  Kind kind_;
  std::string caption_;
  bool checked_ = false;
  std::vector<Button*> radioGroup_;
};

class Edit final : public Control {
 public:
  explicit Edit(int id, std::string text = {}) : Control(id), text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  // Program: replaces the text; the character limit does not apply (it only limits typing).
  void setText(std::string text);
  // Program: adds to the end; observers hear Change::Appended with the new piece in lastAppend().
  void append(const std::string& piece);
  const std::string& lastAppend() const { return lastAppend_; }
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  // Characters (UTF-8 code points) an operator may type; 0 for no limit.
  std::size_t limit() const { return limit_; }
  void setLimit(std::size_t limit) { limit_ = limit; }
  // Program: selects the whole text, so that what the operator types next replaces it. A new
  // text, typed or set, ends the selection.
  void selectAll();
  bool isAllSelected() const { return allSelected_; }

  // Operator: replaces the text as typed (refused when read-only, cut at the limit).
  void type(const std::string& text);
  void pressEnter();
  std::function<void()> onChange;
  std::function<void()> onEnter;

 private:
  std::string text_;
  std::string lastAppend_;
  bool readOnly_ = false;
  bool allSelected_ = false;
  std::size_t limit_ = 0;
};

class ComboBox final : public Control {
 public:
  explicit ComboBox(int id) : Control(id) {}

  const std::vector<std::string>& items() const { return items_; }
  void addItem(std::string item);
  void clear();
  // -1 when nothing is selected.
  int selection() const { return selection_; }
  std::string selectedText() const;
  // Program: out-of-range indexes clear the selection.
  void setSelection(int index);

  // Operator: picks an item, then the handler runs.
  void select(int index);
  // Operator: picks the item that reads exactly `text`; nothing happens when there is none.
  void selectText(const std::string& text);
  std::function<void()> onSelect;

 private:
  std::vector<std::string> items_;
  int selection_ = -1;
};

class ListView final : public Control {
 public:
  enum class Align { Left, Center, Right };
  struct Column {
    std::string title;
    int width = 0;  // 0 hides the column
    Align align = Align::Left;
  };

  explicit ListView(int id) : Control(id) {}

  void setCheckBoxes(bool on) { checkBoxes_ = on; }
  bool hasCheckBoxes() const { return checkBoxes_; }
  void setGridLines(bool on) { gridLines_ = on; }
  bool hasGridLines() const { return gridLines_; }
  void setFullRowSelect(bool on) { fullRowSelect_ = on; }
  bool hasFullRowSelect() const { return fullRowSelect_; }

  void addColumn(Column column);
  const std::vector<Column>& columns() const { return columns_; }
  // Adds a row with `text` in column 0; returns its index.
  int addRow(std::string text);
  void clearRows();
  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Cells outside the rows are ignored; columns beyond a row's cells extend it.
  void setItemText(int row, int column, std::string text);
  std::string itemText(int row, int column) const;
  bool isRowChecked(int row) const;
  void setRowChecked(int row, bool checked);
  // -1 when none.
  int selectedRow() const { return selectedRow_; }
  void setSelectedRow(int row);

  // Operator: ticks or unticks a row's check box, then onRowToggled(row).
  void toggleRow(int row);
  // Operator: selects and focuses a row, then onRowClicked(row).
  void clickRow(int row);
  std::function<void(int row)> onRowToggled;
  std::function<void(int row)> onRowClicked;

 private:
  struct Row {
    std::vector<std::string> cells;
    bool checked = false;
  };
  bool validRow(int row) const { return row >= 0 && row < rowCount(); }

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  int selectedRow_ = -1;
  bool checkBoxes_ = false;
  bool gridLines_ = false;
  bool fullRowSelect_ = false;
};

// An up-down control beside a buddy edit box; the page writes the box itself.
class Spin final : public Control {
 public:
  explicit Spin(int id) : Control(id) {}

  int lower() const { return lower_; }
  int upper() const { return upper_; }
  void setRange(int lower, int upper);
  int position() const { return position_; }
  // Clamped to the range.
  void setPosition(int position);
  // The id of the edit box it sits beside (0 for none).
  int buddy() const { return buddy_; }
  void setBuddy(int editId) { buddy_ = editId; }

  // Operator: one click of an arrow. With a handler installed, the handler is told the position
  // before the step and decides the new one itself (pages wrap at the ends); without one the
  // position moves by `delta` within the range.
  void spin(int delta);
  std::function<void(int position, int delta)> onSpin;

 private:
  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  int buddy_ = 0;
};

class ProgressBar final : public Control {
 public:
  explicit ProgressBar(int id) : Control(id) {}

  int lower() const { return lower_; }
  int upper() const { return upper_; }
  void setRange(int lower, int upper);
  int position() const { return position_; }
  // Clamped to the range.
  void setPosition(int position);
  int step() const { return step_; }
  void setStep(int step) { step_ = step; }
  // Advances by the step; past the upper end it starts over from the lower end.
  void stepIt();

 private:
  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  int step_ = 10;
};

class TabControl final : public Control {
 public:
  explicit TabControl(int id) : Control(id) {}

  void addTab(std::string caption);
  const std::vector<std::string>& tabs() const { return tabs_; }
  int current() const { return current_; }
  // Program: no handler runs, as with the window API.
  void setCurrent(int index);

  // Operator: picks a tab, then onSelect.
  void select(int index);
  std::function<void()> onSelect;

 private:
  std::vector<std::string> tabs_;
  int current_ = -1;
};

// A picture control showing one of the program's images, by name.
class Picture final : public Control {
 public:
  explicit Picture(int id) : Control(id) {}
  const std::string& image() const { return image_; }
  void setImage(std::string image);

 private:
  std::string image_;
};

// The controls of one window or page, keyed by their ids.
class ControlSet {
 public:
  template <class T, class... Args>
  T& add(int id, Args&&... args) {
    auto control = std::make_unique<T>(id, std::forward<Args>(args)...);
    T& ref = *control;
    controls_[id] = std::move(control);
    order_.push_back(id);
    return ref;
  }
  // The control `id` as a T; nullptr when absent or of another kind.
  template <class T>
  T* find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  // The control `id`, which must exist as a T.
  template <class T>
  T& get(int id) const {
    return dynamic_cast<T&>(*controls_.at(id));
  }
  // Ids in the order the controls were added (the tab order of the window).
  const std::vector<int>& ids() const { return order_; }
  Control& control(int id) const { return *controls_.at(id); }
  // Makes the radio buttons `ids` one group.
  void groupRadios(const std::vector<int>& ids);
  void setAllEnabled(bool enabled);

 private:
  std::map<int, std::unique_ptr<Control>> controls_;
  std::vector<int> order_;
};

}  // namespace tintra

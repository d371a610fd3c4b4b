/*
 * Implements the observable control models. Most setters return early when the value is unchanged,
 * and otherwise store it and call notify, which runs every registered observer with the kind of
 * change. Operator actions (click, type, select, toggle, spin) do nothing unless the control is
 * enabled and visible; otherwise they change state first, so the owner's handler then sees the new
 * state. Program setters never run handlers. ControlSet owns the controls by id and links radio
 * buttons by giving each the same list of group members.
 */
#include "platform/controls.h"

#include <algorithm>

namespace tintra {
namespace {

// Length of `text` in characters (UTF-8 code points).
std::size_t codePoints(const std::string& text) {
  // A byte starts a character unless its top two bits are 10 (a UTF-8 continuation byte), so "é"
  // (two bytes) counts once.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The first `n` characters of `text`.
std::string firstCodePoints(const std::string& text, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The test fires on the start byte of character n+1, so the cut never splits a character: n=2
    // on "aéb" (bytes a, C3, A9, b) fires at index 3 and returns "aé".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == n)
      return text.substr(0, i);
  }
  // Reached when the text has no more than n characters.
  return text;
}

}  // namespace

void Control::setEnabled(bool enabled) {
  // Equal values return early, so observers hear only real changes.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  notify(Change::State);
}

void Control::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  notify(Change::State);
}

int Control::observe(Observer observer) {
  // Pre-incremented, so the first token is 1 and a token is never reused after unobserve.
  observers_[++nextToken_] = std::move(observer);
  return nextToken_;
}

void Control::unobserve(int token) {
  observers_.erase(token);
}

void Control::notify(Change change) {
  // A copy, so that an observer may unobserve itself.
  const auto observers = observers_;
  // Because of the copy, an observer added during this loop is first called on the next change.
  for (const auto& [token, observer] : observers) observer(change);
}

void Button::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  notify(Change::Caption);
}

void Button::setChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  notify(Change::Check);
}

void Button::click() {
  if (!isActionable()) return;
  switch (kind_) {
    case Kind::CheckBox:
    case Kind::PushLikeCheckBox:
      setChecked(!checked_);
      break;
    case Kind::Radio:
    case Kind::PushLikeRadio:
      // A radio with no group only checks itself, and nothing unchecks it later.
      for (Button* sibling : radioGroup_) {
        if (sibling != this) sibling->setChecked(false);
      }
      setChecked(true);
      break;
    case Kind::Push:
      break;
  }
  // Runs for every kind, and also when a radio was already checked.
  if (onClick) onClick();
}

void Edit::setText(std::string text) {
  if (text_ == text) return;
  // Reached only when the text differs, so setting the same text keeps a select-all.
  allSelected_ = false;
  text_ = std::move(text);
  notify(Change::Text);
}

void Edit::append(const std::string& piece) {
  if (piece.empty()) return;
  text_ += piece;
  lastAppend_ = piece;
  notify(Change::Appended);
}

void Edit::selectAll() {
  allSelected_ = true;
  notify(Change::Selection);
}

void Edit::setReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  notify(Change::State);
}

void Edit::type(const std::string& text) {
  if (!isActionable() || readOnly_) return;
  // Cleared here because setText returns early when the typed text equals the current one.
  allSelected_ = false;
  // With limit 3, typing "abcd" stores "abc"; onChange runs even when the stored text did not
  // change.
  setText(limit_ > 0 && codePoints(text) > limit_ ? firstCodePoints(text, limit_) : text);
  if (onChange) onChange();
}

void Edit::pressEnter() {
  if (!isActionable()) return;
  if (onEnter) onEnter();
}

void ComboBox::addItem(std::string item) {
  items_.push_back(std::move(item));
  notify(Change::Items);
}

void ComboBox::clear() {
  items_.clear();
  // The old indexes point nowhere, so the selection is reset.
  selection_ = -1;
  notify(Change::Items);
}

std::string ComboBox::selectedText() const {
  return selection_ >= 0 ? items_[static_cast<std::size_t>(selection_)] : std::string();
}

void ComboBox::setSelection(int index) {
  // setSelection(5) on three items clears the selection.
  const int valid = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  if (selection_ == valid) return;
  selection_ = valid;
  notify(Change::Selection);
}

void ComboBox::select(int index) {
  // An out-of-range index is ignored rather than clearing the selection, unlike setSelection.
  if (!isActionable() || index < 0 || index >= static_cast<int>(items_.size())) return;
  setSelection(index);
  if (onSelect) onSelect();
}

void ListView::addColumn(Column column) {
  columns_.push_back(std::move(column));
  notify(Change::Items);
}

int ListView::addRow(std::string text) {
  rows_.push_back(Row{{std::move(text)}, false});
  notify(Change::Items);
  return rowCount() - 1;
}

void ListView::clearRows() {
  rows_.clear();
  selectedRow_ = -1;
  notify(Change::Items);
}

void ListView::setItemText(int row, int column, std::string text) {
  if (!validRow(row) || column < 0) return;
  auto& cells = rows_[static_cast<std::size_t>(row)].cells;
  if (cells.size() <= static_cast<std::size_t>(column))
    cells.resize(static_cast<std::size_t>(column) + 1);
  if (cells[static_cast<std::size_t>(column)] == text) return;
  cells[static_cast<std::size_t>(column)] = std::move(text);
  notify(Change::Text);
}

std::string ListView::itemText(int row, int column) const {
  if (!validRow(row) || column < 0) return {};
  const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                         : std::string();
}

bool ListView::isRowChecked(int row) const {
  return validRow(row) && rows_[static_cast<std::size_t>(row)].checked;
}

void ListView::setRowChecked(int row, bool checked) {
  if (!validRow(row) || rows_[static_cast<std::size_t>(row)].checked == checked) return;
  rows_[static_cast<std::size_t>(row)].checked = checked;
  notify(Change::Check);
}

void ListView::setSelectedRow(int row) {
  const int valid = validRow(row) ? row : -1;
  if (selectedRow_ == valid) return;
  selectedRow_ = valid;
  notify(Change::Selection);
}

void ListView::toggleRow(int row) {
  // Without check boxes the row cannot be toggled, and the handler does not run.
  if (!isActionable() || !checkBoxes_ || !validRow(row)) return;
  setRowChecked(row, !isRowChecked(row));
  if (onRowToggled) onRowToggled(row);
}

void ListView::clickRow(int row) {
  if (!isActionable() || !validRow(row)) return;
  setSelectedRow(row);
  if (onRowClicked) onRowClicked(row);
}

void Spin::setRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  notify(Change::Range);
  // Re-clamps the current position into the new range.
  setPosition(position_);
}

void Spin::setPosition(int position) {
  // The range may be given reversed: after setRange(10, 0) positions still clamp into 0..10, while
  // lower() and upper() keep the given order.
  const int clamped = std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
  if (position_ == clamped) return;
  position_ = clamped;
  notify(Change::Position);
}

void Spin::spin(int delta) {
  if (!isActionable()) return;
  if (onSpin) {
    // Nothing moves unless the handler sets the position itself.
    onSpin(position_, delta);
  } else {
    setPosition(position_ + delta);
  }
}

void ProgressBar::setRange(int lower, int upper) {
  // Unlike Spin, the bounds are stored in order.
  lower_ = std::min(lower, upper);
  upper_ = std::max(lower, upper);
  notify(Change::Range);
  setPosition(position_);
}

void ProgressBar::setPosition(int position) {
  const int clamped = std::clamp(position, lower_, upper_);
  if (position_ == clamped) return;
  position_ = clamped;
  notify(Change::Position);
}

void ProgressBar::stepIt() {
  const int next = position_ + step_;
  // With range 0..100 and step 10, 90 goes to 100 and 100 goes to 0; from 95 the next position is
  // 0, so 100 is never shown.
  setPosition(next > upper_ ? lower_ : next);
}

void ComboBox::selectText(const std::string& text) {
  const auto found = std::find(items_.begin(), items_.end(), text);
  // Goes through select, so it is ignored on a disabled or hidden box and runs onSelect.
  if (found != items_.end()) select(static_cast<int>(found - items_.begin()));
}

void TabControl::addTab(std::string caption) {
  tabs_.push_back(std::move(caption));
  notify(Change::Items);
}

void TabControl::setCurrent(int index) {
  const int valid = index >= 0 && index < static_cast<int>(tabs_.size()) ? index : -1;
  if (current_ == valid) return;
  current_ = valid;
  notify(Change::Selection);
}

void TabControl::select(int index) {
  if (!isActionable() || index < 0 || index >= static_cast<int>(tabs_.size())) return;
  setCurrent(index);
  if (onSelect) onSelect();
}

void Picture::setImage(std::string image) {
  if (image_ == image) return;
  image_ = std::move(image);
  notify(Change::Text);
}

void ControlSet::groupRadios(const std::vector<int>& ids) {
  std::vector<Button*> group;
  // A missing id or non-button throws here, before any member is given a group.
  for (int id : ids) group.push_back(&get<Button>(id));
  // Each member holds the whole list, itself included; click skips itself.
  for (Button* button : group) button->setRadioGroup(group);
}

void ControlSet::setAllEnabled(bool enabled) {
  // Runs in id order, not in the order the controls were added.
  for (const auto& [id, control] : controls_) control->setEnabled(enabled);
}

}  // namespace tintra

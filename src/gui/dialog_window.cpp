#include "gui/dialog_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/page_builder.h"
#include "gui/view_texts.h"

namespace tintra {
namespace {

// How far left of the anchor's centre the left edge goes.
constexpr int kLeftOfCentre = 100;

// The label of a field, or nullptr for a field that sits beside the last text line.
const char* fieldLabel(int id) {
  switch (id) {
    case dialog_ids::kCopySource:
      return view_texts::kCopySourceLabel;
    case dialog_ids::kCopyTarget:
      return view_texts::kCopyTargetLabel;
    case dialog_ids::kCorrectionReason:
      return view_texts::kCorrectionReasonLabel;
    default:
      return nullptr;
  }
}

}  // namespace

DialogWindow::DialogWindow(ModelessDialog& model, Anchor anchor, QWidget* owner)
    : QWidget(owner, Qt::Dialog), model_(model), anchor_(std::move(anchor)) {
  setWindowTitle(QString::fromStdString(model_.title()));
  PageBuilder b(model_.controls(), *this);
  auto* whole = new QVBoxLayout(this);
  const auto& texts = model_.texts();
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) whole->addWidget(makeLabel(texts[i].c_str()));
  auto* lastLine = new QHBoxLayout;
  if (!texts.empty()) lastLine->addWidget(makeLabel(texts.back().c_str()));
  whole->addLayout(lastLine);
  auto* fields = new QFormLayout;
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int id : model_.controls().ids()) {
    if (model_.controls().find<Button>(id)) {
      buttons->addWidget(b.widget(id));
    } else if (model_.controls().find<ListView>(id)) {
      whole->addWidget(b.widget(id), 1);  // a list takes the room the dialog has
    } else if (const char* label = fieldLabel(id)) {
      fields->addRow(makeLabel(label), b.widget(id));
    } else {
      lastLine->addWidget(b.widget(id), 1);
    }
  }
  whole->addLayout(fields);
  whole->addStretch();
  whole->addLayout(buttons);
  widgets_ = b.widgets();
  model_.onShownChanged = [this] { follow(); };
  follow();
}

DialogWindow::~DialogWindow() {
  model_.onShownChanged = nullptr;
}

QWidget* DialogWindow::controlWidget(int id) const {
  const auto it = widgets_.find(id);
  return it == widgets_.end() ? nullptr : it->second;
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The model decides; its notification hides the window when it closes.
  event->ignore();
  if (model_.onCloseBox) {
    model_.onCloseBox();
  } else {
    model_.close();
  }
}

void DialogWindow::follow() {
  if (!model_.isShown()) {
    hide();
    return;
  }
  const QSize wanted = minimumSizeHint().expandedTo(QSize(model_.width(), model_.height()));
  resize(wanted);
  const QRect anchor = anchor_();
  move(anchor.center().x() - kLeftOfCentre, anchor.center().y());
  show();
  raise();
}

}  // namespace tintra

/*
 * Shows the model's named image centred in a QLabel. The image is read only on Text changes, so a
 * new image name is what redraws it.
 */
#include "gui/views/picture_view.h"

#include "gui/images/named_images.h"

namespace tintra {

QLabel* PictureView::create(Picture& model, QWidget* parent) {
  auto* widget = new QLabel(parent);
  widget->setAlignment(Qt::AlignCenter);
  new PictureView(model, *widget);
  return widget;
}

PictureView::PictureView(Picture& model, QLabel& widget) : TypedControlView(model, widget) {
  mirrorAll();
}

void PictureView::mirror(Change change) {
  if (change == Change::Text) widget_.setPixmap(namedImage(model_.image()));
}

}  // namespace tintra

// Drawing the probe-position indicator.
#pragma once

#include <QPainter>
#include <QRect>
#include <optional>

#include "graphs/probe_indicator.h"

namespace tintra {

// The circle's centre in `clientRect` for a position 1…9; none for any other value.
std::optional<QPoint> ProbeCircleCentre(const QRect& clientRect, ProbePosition position);

// White, with the dashed circle at `position`.
void PaintProbePosition(QPainter& painter, const QRect& clientRect, ProbePosition position);

}  // namespace tintra

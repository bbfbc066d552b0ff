#pragma once

class QPainter;

// The red zig-zag that shows a transfer or a device programming is alive:
// four points (x, 70), (x+10, 80), (x+10, 70), (x+20, 80), drawn 2 pixels
// wide. Each window steps its own x.
void DrawActivityMarker(QPainter& painter, int x);

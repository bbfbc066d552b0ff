/*
 * Lets tests read back the text that QPainter draws, without producing pixels. paintEngine() hands
 * out the one Engine the recorder owns; its drawTextItem() appends to the list behind Lines(),
 * while shapes and pixmaps are dropped. begin() and end() leave that list alone, so text from
 * several painters adds up until Clear().
 */
#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>

// A paint device that keeps the text drawn on it with the baseline of each line.
class TextRecorder : public QPaintDevice {
 public:
  struct Line {
    QString text;
    qreal y;
  };
  explicit TextRecorder(int dpi = 96) : dpi_(dpi) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  const QList<Line>& Lines() const { return engine_.lines; }
  void Clear() { engine_.lines.clear(); }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      // The pixel size follows dpi_: 800 by 1100 at 96, 1600 by 2200 at 192.
      case PdmWidth: return 800 * dpi_ / 96;
      case PdmHeight: return 1100 * dpi_ / 96;
      case PdmWidthMM: return 210;
      case PdmHeightMM: return 290;
      case PdmNumColors: return 256;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return dpi_;
      case PdmDevicePixelRatio: return 1;
      // The ratio 1 again, in Qt's fixed-point form.
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Shapes leave no text: drawn as nothing (the engine's own fallbacks call each other).
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      lines.append({item.text(), p.y()});
    }
    Type type() const override { return QPaintEngine::User; }
    QList<Line> lines;
  };
  // Mutable because paintEngine() is const yet must return a pointer through which painting
  // changes the engine.
  mutable Engine engine_;
  int dpi_;
};

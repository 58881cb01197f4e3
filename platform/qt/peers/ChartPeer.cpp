// The peer of a chart: a widget that paints the chart model.
#include "platform/qt/Convert.h"
#include "platform/qt/Paint.h"
#include "platform/qt/peers/Peer.h"

#include <QPainter>

namespace qtbackend {

namespace {

// Paints from the view it points to; DrawnPeer calls Detach when the peer goes before the widget,
// and from then on paintEvent draws nothing.
class ChartWidget : public QWidget {
public:
    ChartWidget(ui::ChartView& view, QWidget* parent) : QWidget(parent), view_(&view) {}
    void Detach() { view_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!view_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The fill is painted under the chart only when the view has one, so a chart without a
        // fill leaves what lies beneath it showing.
        if (view_->Fill().kind != ui::Brush::Kind::None) p.fillRect(rect(), Qbrush(view_->Fill(), rect()));
        PaintChart(p, view_->Chart(), QRectF(rect()));
    }

private:
    ui::ChartView* view_;
};

} // namespace

std::unique_ptr<Peer> MakeChartPeer(Bridge& bridge, ui::Control& control) {
    return std::make_unique<DrawnPeer<ChartWidget, ui::ChartView>>(bridge, control);
}

} // namespace qtbackend

#pragma once
#include <QProxyStyle>

namespace vlrs::qt {

// The desktop style with the designer's control metrics where the forms' twips geometry relies on
// them: a 13-pixel check and option indicator with a 4-pixel gap before the caption, a combo whose
// drop-down button is 17 pixels wide inside a 2-pixel border, buttons with a 3-pixel text margin.
// With them, texts that fitted the designer's controls fit here.
class DesignerStyle : public QProxyStyle {
 public:
  DesignerStyle();

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
};

}  // namespace vlrs::qt

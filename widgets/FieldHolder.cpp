#include "FieldHolder.h"

#include <QEvent>

FieldHolder::FieldHolder(QWidget* field, QWidget* parent) : QWidget(parent), field_(field) {
    // No layout of its own: a field's geometry request then ends here (Qt posts it to a parent
    // without a layout), and is passed on only when the hints changed.
    field_->setParent(this);
    setSizePolicy(field_->sizePolicy());
    hint_ = field_->sizeHint();
    minimum_ = field_->minimumSizeHint();
}

bool FieldHolder::event(QEvent* event) {
    // Out of sight, the field's requests do not come: its hints are looked at again when shown.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) Refit();
    return QWidget::event(event);
}

void FieldHolder::resizeEvent(QResizeEvent* event) {
    field_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void FieldHolder::Refit() {
    const QSize hint = field_->sizeHint();
    const QSize minimum = field_->minimumSizeHint();
    if (hint == hint_ && minimum == minimum_) return;
    hint_ = hint;
    minimum_ = minimum;
    updateGeometry();
}

/*
 * Exposes a LogView to screen readers as read-only, multi-line text. `create` is the factory hook
 * that builds this interface only for widget objects whose class name is "LogView".
 * `interface_cast` hands out the text interface. Every text query rebuilds the view's whole plain
 * text through `allText`, so nothing is cached between calls.
 */
#include "LogViewAccessible.h"

#include "LogView.h"

LogViewAccessible::LogViewAccessible(LogView *view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

QAccessibleInterface *LogViewAccessible::create(const QString &className, QObject *object)
{
    // The class-name and widget checks are what make the `static_cast` below hold. Any other
    // object gets nullptr, so the factory chain moves on to the next factory.
    if (className == QLatin1String("LogView") && object && object->isWidgetType())
        return new LogViewAccessible(static_cast<LogView *>(object));
    return nullptr;
}

void *LogViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LogViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.editable = false;
    return s;
}

QString LogViewAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return allText();
    return QAccessibleWidget::text(t);
}

QString LogViewAccessible::text(int startOffset, int endOffset) const
{
    // Offsets count characters of the freshly built text. Each call copies the whole log, so the
    // cost grows with the log's size.
    return allText().mid(startOffset, endOffset - startOffset);
}

int LogViewAccessible::characterCount() const
{
    // The length comes from the same rebuilt text, so it matches what `text(start, end)` slices.
    return static_cast<int>(allText().size());
}

void LogViewAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString LogViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

QString LogViewAccessible::allText() const
{
    // `widget()` is the LogView passed to the constructor, which is why the downcast holds.
    return static_cast<const LogView *>(widget())->toPlainText();
}

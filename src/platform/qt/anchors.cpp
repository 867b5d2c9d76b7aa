/*
 * Keeps anchored controls at their distances from the parent's edges when the parent changes size.
 * setAnchors() stores a control's geometry and edge distances in a manager, a child object of the
 * parent that filters its events. On a resize the manager computes each place from the stored
 * numbers, not from the last result, so a control squeezed to nothing gets its size back. A later
 * move by code has to go through setBounds(), or the next resize puts the control back.
 */
#include "platform/qt/anchors.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

struct Anchored {
    QPointer<QWidget> control;
    int anchors = AnchorLeft | AnchorTop;
    int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
};

// One per parent: re-places the anchored children on every resize of the parent.
class AnchorManager : public QObject {
public:
    explicit AnchorManager(QWidget *parent) : QObject(parent), m_parent(parent)
    {
        setObjectName(QStringLiteral("pramo_anchor_manager"));
        parent->installEventFilter(this);
    }

    static AnchorManager *of(QWidget *parent)
    {
        // The class has no Q_OBJECT, so its type alone would match other child objects too; the
        // name singles out the manager. Only direct children are searched, since nested widgets
        // may have managers of their own.
        if (auto *m = parent->findChild<AnchorManager *>(QStringLiteral("pramo_anchor_manager"),
                                                          Qt::FindDirectChildrenOnly))
            return m;
        return new AnchorManager(parent);
    }

    void capture(QWidget *control, int anchors)
    {
        Anchored a;
        a.control = control;
        a.anchors = anchors;
        a.left = control->x();
        a.top = control->y();
        a.width = control->width();
        a.height = control->height();
        a.right = m_parent->width() - (control->x() + control->width());
        a.bottom = m_parent->height() - (control->y() + control->height());
        m_items.insert(control, a);
    }

    bool has(QWidget *control) const { return m_items.contains(control); }
    int anchorsOf(QWidget *control) const { return m_items.value(control).anchors; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            apply();
        return false;
    }

    void apply()
    {
        const int pw = m_parent->width();
        const int ph = m_parent->height();
        for (auto it = m_items.begin(); it != m_items.end();) {
            const Anchored &a = *it;
            // The QPointer turns null when the control is deleted, and its entry is dropped here.
            if (!a.control) {
                it = m_items.erase(it);
                continue;
            }
            int x = a.left, w = a.width, y = a.top, h = a.height;
            // For example, a control at x 10, 300 wide, in a parent 400 wide has right 90. When
            // the parent grows to 500, left and right together give width 400, and right alone
            // gives x 110.
            if ((a.anchors & AnchorLeft) && (a.anchors & AnchorRight))
                w = qMax(0, pw - a.left - a.right);
            else if (a.anchors & AnchorRight)
                x = pw - a.right - a.width;
            if ((a.anchors & AnchorTop) && (a.anchors & AnchorBottom))
                h = qMax(0, ph - a.top - a.bottom);
            else if (a.anchors & AnchorBottom)
                y = ph - a.bottom - a.height;
            a.control->setGeometry(x, y, w, h);
            ++it;
        }
    }

private:
    QWidget *m_parent;
    QHash<QWidget *, Anchored> m_items;
};

} // namespace

void setAnchors(QWidget *control, int anchors)
{
    if (QWidget *parent = control->parentWidget())
        AnchorManager::of(parent)->capture(control, anchors);
}

void setBounds(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, qMax(0, width), qMax(0, height));
    if (QWidget *parent = control->parentWidget()) {
        AnchorManager *m = AnchorManager::of(parent);
        if (m->has(control))
            m->capture(control, m->anchorsOf(control));
    }
}

void applyAnchors(QWidget *parent)
{
    AnchorManager::of(parent)->apply();
}

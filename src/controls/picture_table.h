#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

// The named pictures embedded in the program. Names are compared without regard to the case of
// the Latin letters, so "BGR_SET" finds bgr_set.
class PictureTable {
public:
    static PictureTable &instance();

    bool contains(const QString &name) const;
    // A null pixmap when the name is unknown.
    QPixmap pixmap(const QString &name) const;
    QStringList names() const;

private:
    PictureTable();
    QHash<QString, QString> m_paths; // lower-case name -> resource path
};

// A new picture from the table; a missing name is reported with "Not found-" and the name.
QPixmap loadTablePicture(const QString &name);

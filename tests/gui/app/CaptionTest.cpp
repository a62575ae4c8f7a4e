// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The captions and check-box texts of the window in the font that stands in for the stored one.
#include "WindowFixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>

namespace {

constexpr const char *StoredFamily = "MS Sans Serif";

struct TFontCase {
    const char *Name;
    // Put before the program's own stand-ins; null for the program's own choice.
    const char *Family;
};
void PrintTo(const TFontCase &c, std::ostream *out) {
    *out << c.Name;
}

class Captions : public TWindowTest, public ::testing::WithParamInterface<TFontCase> {
protected:
    void SetUp() override {
        if (const char *family = GetParam().Family) {
            if (!QFontDatabase::hasFamily(QString::fromLatin1(family))) {
                GTEST_SKIP() << family << " is not installed";
            }
            QFont::removeSubstitutions(QString::fromLatin1(StoredFamily));
            QFont::insertSubstitution(QString::fromLatin1(StoredFamily),
                                      QString::fromLatin1(family));
        }
        TWindowTest::SetUp();
    }
    void TearDown() override {
        TWindowTest::TearDown();
        QFont::removeSubstitutions(QString::fromLatin1(StoredFamily));
    }

    // What the window shows with a caption, outside the status bar, whose texts are the run's.
    std::vector<QWidget *> CaptionControls() const {
        std::vector<QWidget *> controls;
        for (QLabel *label : W->findChildren<QLabel *>()) {
            if (!label->text().isEmpty() && !Status->isAncestorOf(label)) {
                controls.push_back(label);
            }
        }
        for (QCheckBox *box : W->findChildren<QCheckBox *>()) {
            controls.push_back(box);
        }
        return controls;
    }
};

// The pixels of a widget that stand out from its background by at least a quarter of the way to
// the text colour: the faint edge that smoothing gives a glyph is not counted.
int InkPixels(QWidget *widget) {
    const QImage image = widget->grab().toImage();
    const int background = qGray(widget->palette().window().color().rgb());
    const int text = qGray(widget->palette().windowText().color().rgb());
    const int least = std::max(1, std::abs(background - text) / 4);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += std::abs(qGray(image.pixel(x, y)) - background) >= least ? 1 : 0;
        }
    }
    return ink;
}

// The control drawn once more on its own, in room to spare: all of its text shows there.
std::unique_ptr<QWidget> Unbounded(QWidget *control) {
    std::unique_ptr<QWidget> copy;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        auto *same = new QLabel(label->text());
        same->setAlignment(label->alignment());
        copy.reset(same);
    } else {
        auto *box = static_cast<QCheckBox *>(control);
        auto *same = new QCheckBox(box->text());
        same->setChecked(box->isChecked());
        copy.reset(same);
    }
    copy->setFont(control->font());
    copy->resize(control->sizeHint() + QSize(20, 20));
    return copy;
}

TEST_P(Captions, AreShownWhole) {
    if (const char *family = GetParam().Family) {
        // The font system keeps what it found for a font: a font used before in this process
        // would stay.
        const QString shown = QFontInfo(Control<QLabel>("Label1")->font()).family();
        ASSERT_EQ(shown.toStdString(),
                  QFontInfo(QFont(QString::fromLatin1(family))).family().toStdString())
            << "run this case in a process of its own";
    }
    const auto controls = CaptionControls();
    ASSERT_EQ(controls.size(), 8U) << "three labels and five check boxes";
    for (QWidget *control : controls) {
        const std::string name = control->objectName().toStdString();
        // Nothing of the text is cut off at the control's own edges...
        EXPECT_EQ(InkPixels(control), InkPixels(Unbounded(control).get()))
            << name << " does not show all of its text";
        // ...nor at the edge of its panel or by a control beside it.
        const QRect needed(control->pos(), QSize(control->sizeHint().width(), control->height()));
        QWidget *panel = control->parentWidget();
        EXPECT_TRUE(panel->contentsRect().contains(needed))
            << name << " runs past the edge of " << panel->objectName().toStdString();
        for (QWidget *other : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(other == control || !other->isVisible() ||
                        !other->geometry().intersects(needed))
                << name << " runs under " << other->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Captions,
                         ::testing::Values(TFontCase{"program_choice", nullptr},
                                           TFontCase{"DejaVu_Sans", "DejaVu Sans"},
                                           TFontCase{"Nimbus_Sans", "Nimbus Sans"}),
                         [](const ::testing::TestParamInfo<TFontCase> &param) {
                             return std::string(param.param.Name);
                         });

} // namespace

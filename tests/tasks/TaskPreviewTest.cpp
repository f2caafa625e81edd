// Preview: the parameters each task writes from its panel, the preview drawn as the batch
// replays the confirmed row, where the two differ, the text anchors, and the preview's own rules
// (nothing changed, no piling up, failures, watermark messages, effects).
#include "tests/tasks/TaskPreviewFixture.h"

#include "batch/tasks/EffectCall.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Conversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

#include <clocale>
#include <functional>

namespace pixmoor::test {
namespace {

// Drives the task editor's panels and checks the outcome at three points: the parameter strings in
// gCurrentTask, the pixels in the preview box, and the pixels the batch gives when it replays the
// confirmed row. A table of panel settings feeds both the parameter test and the
// preview-against-replay test. The usual order is restart(), open(), set the controls, preview(),
// then cmdOK_Click() and replay(), since replay() reads the row that OK puts in lvEditBatch. The
// task, the baskets and the recorded reports and questions are shared, so cases reset them between
// runs.
constexpr std::int32_t kSystemColour = -2147483643;  // a colour button never picked

// One panel setting with the parameter strings it must give. `expected` carries no trailing empty
// strings, because written() strips them before the comparison; an empty string inside the list
// would still count.
struct ParameterCase {
    const char* name;
    std::int32_t id;
    std::function<void(TaskEditor&)> set;
    QStringList expected;
};

// The setters touch only the controls their case depends on, and run after open() has loaded the
// panel. The cases are also replayed through the batch by a later test, except those for tfGamma
// and tfResize, so a setter must also change the picture visibly there.
std::vector<ParameterCase> parameterCases() {
    return {
        {"crop key-in rectangle",
         tfCrop,
         [](TaskEditor& e) {
             e.optCropSelect[1]->setChecked(true);
             e.cmbCrop->setCurrentIndex(0);
             e.txtCropLeft->setText("10");
             e.txtCropTop->setText("20");
             e.txtCropRight->setText("100");
             e.txtCropBot->setText("80");
         },
         {"True", "0", "10", "20", "100", "80"}},
        {"crop key-in ellipse",
         tfCrop,
         [](TaskEditor& e) {
             e.optCropSelect[1]->setChecked(true);
             e.cmbCrop->setCurrentIndex(1);
             // The rectangle case above expects no colour, while the ellipse expects it as a
             // seventh value, after the four edges.
             e.picCropBackColor->setBackColor(255);
             e.txtCropLeft->setText("5");
             e.txtCropTop->setText("6");
             e.txtCropRight->setText("70");
             e.txtCropBot->setText("60");
         },
         {"True", "1", "5", "6", "70", "60", "255"}},
        {"crop by mouse, dragged up and left",
         tfCrop,
         [](TaskEditor& e) {
             e.optCropSelect[0]->setChecked(true);
             // The drag runs from (90, 70) back to (10, 5), and the corners must come out ordered:
             // the smaller x and y first, giving 10, 5, 90, 70.
             e.intSelX1 = 90, e.intSelY1 = 70, e.intSelX2 = 10, e.intSelY2 = 5;
         },
         {"False", "10", "5", "90", "70"}},
        {"resize",
         tfResize,
         [](TaskEditor& e) {
             e.optResize[0]->setChecked(true);
             e.chkResizeRatio->setChecked(false);
             e.txtResizeWidth->setText("100");
             e.txtResizeHeight->setText("50");
         },
         {"True", "100", "50"}},
        {"scale",
         tfResize,
         [](TaskEditor& e) {
             e.optResize[1]->setChecked(true);
             e.txtScale->setText("50");
         },
         {"False", "50"}},
        {"canvas: left, top, right, bottom",
         tfCanvas,
         [](TaskEditor& e) {
             // 0x00FF00 is 65280 in decimal, the form in which colours are stored. The fields get
             // 1, 2, 3, 4 by index but are written as 2, 1, 3, 4: the field at index 1 goes before
             // the one at index 0. Four different numbers make a swapped pair show up.
             e.picCropBackColor->setBackColor(0x00FF00);
             for (int i = 0; i < 4; ++i)
                 e.txtCanvasCustom[std::size_t(i)]->setText(QString::number(i + 1));
         },
         {"65280", "2", "1", "3", "4"}},
        {"flip vertical",
         tfOrientation,
         [](TaskEditor& e) { e.optFlip[1]->setChecked(true); },
         {"1"}},
        {"rotate without resampling, system colour",
         tfRotate,
         [](TaskEditor& e) {
             e.chkRotateResample->setChecked(false);
             e.txtDegrees->setText("30");
             // The high bit of a system colour makes it negative as a signed 32-bit number, and it
             // must be written with its sign, not turned into an RGB value.
             e.picCropBackColor->setBackColor(kSystemColour);
         },
         {"False", "30", "-2147483643"}},
        {"brightness",
         tfBrightness,
         [](TaskEditor& e) {
             e.sldBrightness->setValue(25);
             e.chkBrRed->setChecked(true);
             e.chkBrGreen->setChecked(false);
             e.chkBrBlue->setChecked(true);
         },
         {"25", "1", "0", "1"}},
        {"contrast",
         tfContrast,
         [](TaskEditor& e) {
             e.sldContrast->setValue(30);
             e.chkConRed->setChecked(false);
             e.chkConGreen->setChecked(true);
             e.chkConBlue->setChecked(true);
         },
         {"30", "0", "1", "1"}},
        {"blur", tfBlur, [](TaskEditor& e) { e.sldBlur->setValue(3); }, {"3"}},
        {"sharpen", tfSharpen, [](TaskEditor& e) { e.sldSharpen->setValue(4); }, {"4"}},
        {"frame picture",
         tfFrame,
         [](TaskEditor& e) {
             e.OptFrameStyle[0]->setChecked(true);
             e.OptFrameImage[2]->setChecked(true);
             e.intFrameStyle = 2;
             e.chkFrameImageResizeCanvas->setChecked(true);
             // 0x123456 is 1193046 in decimal. The colour comes first here, and the colour frame
             // below keeps the same order: colour, kind of frame, then the values that belong to
             // that kind.
             e.picCropBackColor->setBackColor(0x123456);
         },
         {"1193046", "0", "2", "1"}},
        {"frame colour",
         tfFrame,
         [](TaskEditor& e) {
             e.OptFrameStyle[1]->setChecked(true);
             e.txtFrameSize->setText("5");
             e.picCropBackColor->setBackColor(0xFF);
         },
         {"255", "1", "5"}},
        {"mask",
         tfMask,
         [](TaskEditor& e) {
             e.chkMaskTransparent->setChecked(true);
             e.sldMask->setValue(40);
             e.intFrameStyle = 3;
         },
         {"True", "40", "3"}},
        {"shadow", tfShadow, [](TaskEditor& e) { e.intFrameStyle = 10; }, {"2"}},
        {"negative", tfInvert, [](TaskEditor&) {}, {}},
        {"gamma",
         tfGamma,
         [](TaskEditor& e) {
             e.sldFilters->setValue(37);
             e.picCropBackColor->setBackColor(0x0000FF);
         },
         {"37", "255"}},
    };
}

// Runs the whole table twice, first under the starting locale and then under a German one, against
// the same expected strings. A number formatted or parsed through the current locale would differ
// in the second pass.
TEST_F(TaskPreviewTest, EachTaskWritesItsParametersFromThePanelInAnyLocale) {
    ASSERT_EQ(box().ZoomedWidth(), 160) << "the fixture's preview must be unzoomed";
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    for (const bool comma : {false, true}) {
        if (comma) {
            // Qt's locale always; the C library's where a comma locale is installed.
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            // When this locale is not installed, the call returns null and changes nothing, so the
            // second pass then relies on Qt's default locale alone.
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        }
        for (const ParameterCase& c : parameterCases()) {
            SCOPED_TRACE(std::string(c.name) + (comma ? " (comma locale)" : ""));
            restart();
            open(c.id);
            c.set(*ed);
            preview();
            EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
            EXPECT_EQ(written(), c.expected);
            EXPECT_TRUE(frmMainBaskets().blnPreviewed);
            // Cleared so that a report from one case does not fail the cases after it as well.
            reports_.clear();
        }
        // A percentage typed with either separator is read.
        restart();
        open(tfResize);
        ed->optResize[1]->setChecked(true);
        ed->txtScale->setText(comma ? "50,5" : "50.5");
        preview();
        // The text is stored as typed, comma included; only the reading of it accepts both
        // separators.
        EXPECT_EQ(written(), QStringList({"False", comma ? "50,5" : "50.5"}));
        // 160 × 50.5 % is 80.8, so widths from 80 to 82 pass. A separator that was ignored would
        // give 505 % and a width of about 808.
        EXPECT_NEAR(box().ImageWidth(), 81, 1);
    }
    // Both locales belong to the whole process and would otherwise carry over into later tests.
    // The checks in the loop are EXPECT, not ASSERT, so a failed one does not return before this
    // point.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Each task but the effects: the preview equals the batch's replay of the confirmed row.
TEST_F(TaskPreviewTest, PreviewEqualsTheReplayOfTheConfirmedRow) {
    const QString mark = dir_.file("mark.png");
    QImage logo(24, 16, QImage::Format_RGB32);
    logo.fill(qRgb(250, 250, 0));
    // The single black pixel gives the watermark case whose transparent colour is 0 something to
    // match.
    logo.setPixel(3, 3, qRgb(0, 0, 0));
    ASSERT_TRUE(logo.save(mark));

    struct Twin {
        const char* name;
        std::int32_t id;
        std::function<void(TaskEditor&)> set;
    };
    // Builds a setter for a given text position. The position is captured by value because the
    // returned function outlives this call. Cases that need a variation call the setter first and
    // then override single controls, so their own lines must come last.
    const auto text = [](int position) {
        return [position](TaskEditor& e) {
            e.txtDraw->setPlainText("Pixmoor");
            e.p.comboFontSize->setEditText("14");
            e.p.cboPosition->setCurrentIndex(position);
            e.OptTextOrientation[0]->setChecked(true);
            e.OptTextAlignment[1]->setChecked(true);
            e.chkTransparent->setChecked(false);
            e.cmdTextColor->setBackColor(0xFFFFFF);
            e.cmdTextBackground->setBackColor(0x000080);
            // The picked point matters to position 9 only; the positions 0 to 8 are computed from
            // the picture and text sizes.
            e.lngTextX = 30;
            e.lngTextY = 40;
        };
    };
    std::vector<Twin> twins;
    // Exact resizing is left out because the batch fits the picture into the given size instead,
    // as the test of listed differences shows. The filter goes by task id, so the table's scale
    // case drops out too, and a scale of 75 % is added below in its place.
    for (const ParameterCase& c : parameterCases())
        if (c.id != tfGamma && c.id != tfResize)
            twins.push_back({c.name, c.id, c.set});
    const Twin more[] = {
        {"scale", tfResize,
         [](TaskEditor& e) {
             e.optResize[1]->setChecked(true);
             e.txtScale->setText("75");
         }},
        {"flip horizontal", tfOrientation, [](TaskEditor& e) { e.optFlip[0]->setChecked(true); }},
        {"canvas cut by negative values", tfCanvas,
         [](TaskEditor& e) {
             e.txtCanvasCustom[0]->setText("-10");
             e.txtCanvasCustom[1]->setText("-5");
             e.txtCanvasCustom[2]->setText("0");
             e.txtCanvasCustom[3]->setText("-20");
         }},
        {"frame picture with corners over the edge", tfFrame,
         [](TaskEditor& e) {
             e.OptFrameStyle[0]->setChecked(true);
             e.intFrameStyle = 4;
             e.chkFrameImageResizeCanvas->setChecked(false);
         }},
        {"mask, opaque", tfMask,
         [](TaskEditor& e) {
             e.chkMaskTransparent->setChecked(false);
             e.sldMask->setValue(70);
             e.intFrameStyle = 6;
         }},
        {"watermark single at a picked position", tfWatermark,
         [mark](TaskEditor& e) {
             // The file is set after open(), in the shared settings record from which the
             // watermark task takes its path, not in a control of the panel.
             gEdit.Watermark.lastFile = mark;
             e.p.cboMergeStyle->setCurrentIndex(0);
             e.chkWatermarkTransparent->setChecked(true);
             e.picWatermarkTransparentColor->setBackColor(0);
             e.sldWatermarkTransparency->setValue(30);
             e.lngMergeLeft = 20;
             e.lngMergeTop = 10;
         }},
        {"watermark tiled", tfWatermark,
         [mark](TaskEditor& e) {
             gEdit.Watermark.lastFile = mark;
             e.p.cboMergeStyle->setCurrentIndex(2);
             e.chkWatermarkTransparent->setChecked(false);
         }},
        {"text centred in the middle", tfText, text(4)},
        {"text bottom right, vertical", tfText,
         [text](TaskEditor& e) {
             text(8)(e);
             e.OptTextOrientation[1]->setChecked(true);
         }},
        {"text at the picked position", tfText,
         [text](TaskEditor& e) {
             text(9)(e);
             e.txtTextAngle->setText("30");
         }},
    };
    twins.insert(twins.end(), std::begin(more), std::end(more));

    const QImage before = decoded(base_);
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.name);
        restart();
        open(t.id);
        t.set(*ed);
        preview();
        ASSERT_TRUE(frmMainBaskets().blnPreviewed);
        // Kept before OK is clicked, because confirming the row also renews the snapshot behind
        // the preview.
        const QImage previewed = shown();
        ed->cmdOK_Click();
        // restart() emptied the baskets, so exactly one row means that OK stored this task once
        // and the replay below runs nothing else.
        ASSERT_EQ(frmMainBaskets().lvEditBatch->listItems().Count(), 1);
        EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
        // Guards the next check: if both the preview and the batch did nothing, their pictures
        // would be equal too.
        EXPECT_NE(previewed, before) << "the task changed nothing";
        EXPECT_EQ(previewed, replay());
        reports_.clear();
    }
    EXPECT_TRUE(questions_.isEmpty()) << questions_.join(", ").toStdString();
}

// Where the preview and the batch differ, they differ as listed.
TEST_F(TaskPreviewTest, ListedDifferencesFromTheBatch) {
    {
        SCOPED_TRACE("resize: exact size in the preview, fitted in the batch");
        open(tfResize);
        ed->optResize[0]->setChecked(true);
        ed->chkResizeRatio->setChecked(false);
        ed->txtResizeWidth->setText("100");
        ed->txtResizeHeight->setText("100");
        preview();
        EXPECT_EQ(shown().size(), QSize(100, 100));
        ed->cmdOK_Click();
        // Fitting 160 × 120 into 100 × 100 keeps the proportions: the width limits the factor to
        // 0.625, and 120 × 0.625 is 75.
        EXPECT_EQ(replay().size(), QSize(100, 75));
    }
    {
        SCOPED_TRACE("scale: single precision in the preview, a whole percentage in the batch");
        restart();
        open(tfResize);
        ed->optResize[1]->setChecked(true);
        ed->txtScale->setText("50.5");
        preview();
        const QSize previewed = shown().size();
        ed->cmdOK_Click();
        // With the percentage taken as 50, 160 × 120 becomes exactly 80 × 60. The preview works
        // with 50.5, that is 80.8 × 60.6, and so must end at another size.
        EXPECT_EQ(replay().size(), QSize(80, 60));
        EXPECT_NE(previewed, QSize(80, 60));
    }
    {
        SCOPED_TRACE("text with no alignment chosen is anchored as right-aligned text");
        restart();
        open(tfText);
        ed->txtDraw->setPlainText("Pixmoor");
        ed->p.comboFontSize->setEditText("14");
        ed->p.cboPosition->setCurrentIndex(0);
        ed->OptTextOrientation[0]->setChecked(true);
        for (QRadioButton* option : ed->OptTextAlignment) {
            // Qt does not let the checked button of an exclusive group be unchecked by
            // setChecked(false), so exclusivity is lifted for the moment it takes to clear the
            // button.
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        box().setTextJustify(0);
        preview();
        const std::int32_t w = box().TextWidth("Pixmoor");
        EXPECT_EQ(gCurrentTask.p[4], "0");
        // At position 0 the text touches the left edge. A right-aligned anchor is the text's right
        // end, so x is the text width instead of 0, although the stored justification in p[4] is
        // 0.
        EXPECT_EQ(gCurrentTask.p[15], QString::number(w));
        const QImage previewed = shown();
        ed->cmdOK_Click();
        EXPECT_NE(replay(), previewed) << "the batch anchors by the stored justification";
    }
    {
        SCOPED_TRACE("text at the picked position: half the font size higher");
        restart();
        open(tfText);
        ed->txtDraw->setPlainText("Pixmoor");
        ed->p.comboFontSize->setEditText("20");
        ed->p.cboPosition->setCurrentIndex(9);
        ed->lngTextX = 30;
        ed->lngTextY = 50;
        preview();
        EXPECT_EQ(gCurrentTask.p[15], "30");
        // Half of font size 20 is 10, so the picked y of 50 is written as 40, while x stays at 30.
        EXPECT_EQ(gCurrentTask.p[16], "40");
        EXPECT_EQ(gCurrentTask.p[12], "0");
    }
    {
        SCOPED_TRACE("red-eye correction is applied but never stored");
        // Confirms the text preview left open by the block above; restart() then discards its row,
        // so the counts below start from empty baskets.
        ed->cmdOK_Click();
        restart();
        open(tfRedEye);
        const QByteArray confirmed = frmMainBaskets().gvarConfirmedImage;
        imagebox::ImageBox& real = dynamic_cast<ImageBoxAdapter&>(box()).box();
        // The corners are inclusive, so 0 to 159 and 0 to 119 cover the whole 160 × 120 picture.
        real.SelectRectangle(0, 0, 159, 119);
        preview();
        EXPECT_TRUE(written().isEmpty());
        EXPECT_TRUE(frmMainBaskets().blnPreviewed);
        ed->cmdOK_Click();
        EXPECT_EQ(frmMainBaskets().lvEditBatch->listItems().Count(), 0);
        EXPECT_EQ(frmMainBaskets().lvEdit->listItems().Count(), 0);
        // The correction lives on only in the confirmed picture: no row exists from which the
        // batch could repeat it.
        EXPECT_NE(frmMainBaskets().gvarConfirmedImage, confirmed) << "the snapshot is renewed";
    }
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
}

// Covers a file never chosen and a file that has gone. In both, the picture stays as it was, one
// message appears, and the task can still be confirmed with the path it had.
TEST_F(TaskPreviewTest, WatermarkWithoutItsFileGivesAMessageAndStillCountsAsPreviewed) {
    const QImage before = shown();
    struct Case {
        QString lastFile;
        QString message;
    };
    const Case cases[] = {
        {"", "Please select an image/logo for watermarking the image."},
        {dir_.file("gone.png"),
         "The last watermark image/logo file has either moved, renamed or deleted.\r\n"
         "Please select an image/logo from disk."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        restart();
        open(tfWatermark);
        gEdit.Watermark.lastFile = c.lastFile;
        questions_.clear();
        preview();
        EXPECT_EQ(questions_, QStringList{c.message});
        EXPECT_EQ(shown(), before);
        EXPECT_TRUE(frmMainBaskets().blnPreviewed);
        EXPECT_EQ(gCurrentTask.p[3], c.lastFile);
        // The batch skips a missing file without a word.
        ed->cmdOK_Click();
        // Drops the preview's message, so that the last check sees only what the replay asks.
        questions_.clear();
        EXPECT_EQ(replay(), before);
        EXPECT_TRUE(questions_.isEmpty());
    }
}

// The two tables of text anchors, on a known picture and text size.
TEST_F(TaskPreviewTest, TextAnchorsFollowPositionOrientationAndAlignment) {
    open(tfText);
    ed->txtDraw->setPlainText("Anchor");
    ed->p.comboFontSize->setEditText("12");
    const std::int32_t W = 160, H = 120;
    // Centring gives halves when the difference is odd, for example (160 - 57) / 2 = 51.5. The
    // expected values use vb::CLng so that such halves round by its rule rather than by
    // truncation.
    const auto half = [](double v) { return vb::CLng(v); };
    // -1 stands for no alignment chosen, 0 to 2 for left, centred and right, and 3 for vertical
    // text, which has a table of its own.
    for (int alignment = -1; alignment <= 3; ++alignment) {
        const bool vertical = alignment == 3;
        ed->OptTextOrientation[vertical ? 1 : 0]->setChecked(true);
        if (alignment >= 0 && alignment <= 2)
            ed->OptTextAlignment[std::size_t(alignment)]->setChecked(true);
        for (int position = 0; position <= 8; ++position) {
            SCOPED_TRACE(testing::Message()
                         << "alignment " << alignment << " position " << position);
            if (alignment == -1) {
                for (QRadioButton* option : ed->OptTextAlignment) {
                    option->setAutoExclusive(false);
                    option->setChecked(false);
                    option->setAutoExclusive(true);
                }
            }
            ed->p.cboPosition->setCurrentIndex(position);
            preview();
            const std::int32_t w = box().TextWidth("Anchor"), h = box().TextHeight("Anchor");
            // The nine positions form a grid read row by row: position 5 gives column 2 and row 1,
            // the right edge at middle height.
            const int column = position % 3, row = position / 3;
            std::int32_t x = 0, y = 0;
            if (vertical) {
                // Turned by -90 degrees, the text runs downwards from its anchor and extends to
                // the left of it by its height. With w = 50 and h = 20, x is 20, 90 or 160 and y
                // is 0, 35 or 70.
                const std::int32_t xs[] = {h, half((W + h) / 2.0), W};
                const std::int32_t ys[] = {0, half((H - w) / 2.0), H - w};
                x = xs[column], y = ys[row];
            } else {
                const std::int32_t ys[] = {0, half((H - h) / 2.0), H - h};
                const std::int32_t left[] = {0, half((W - w) / 2.0), W - w};
                // The anchor moves with the alignment while the text covers the same place. With w
                // = 50, the left anchors are 0, 55 and 110, the centred ones 25, 80 and 135, and
                // the right ones 50, 105 and 160.
                const std::int32_t centred[] = {half(w / 2.0), half(W / 2.0), half(W - w / 2.0)};
                const std::int32_t right[] = {w, half((W + w) / 2.0), W};
                y = ys[row];
                // No alignment (-1) falls into the last branch together with 2, so it is expected
                // to be anchored like right-aligned text.
                x = alignment == 0   ? left[column]
                    : alignment == 1 ? centred[column]
                                     : right[column];
            }
            EXPECT_EQ(gCurrentTask.p[15], QString::number(x));
            EXPECT_EQ(gCurrentTask.p[16], QString::number(y));
            EXPECT_EQ(gCurrentTask.p[12], vertical ? "1" : "0");
            EXPECT_EQ(gCurrentTask.p[3], vertical ? "-90" : "0");
        }
    }
    // No position chosen: drawn at 0, 0.
    ed->p.cboPosition->setCurrentIndex(-1);
    preview();
    EXPECT_EQ(gCurrentTask.p[13], "-1");
    EXPECT_EQ(gCurrentTask.p[15], "0");
    EXPECT_EQ(gCurrentTask.p[16], "0");
}

// Follows blnSettingsChanged through its cycle: a successful preview clears it, Apply does nothing
// while it is clear, and moving a control sets it again.
TEST_F(TaskPreviewTest, PreviewAppliesOnceAndOnlyWhenSomethingChanged) {
    open(tfBrightness);
    ed->sldBrightness->setValue(20);
    preview();
    const QImage first = shown();
    EXPECT_FALSE(ed->cmdApply->isEnabled());
    EXPECT_TRUE(w->cmdReset->isEnabled());
    EXPECT_FALSE(ed->blnSettingsChanged);

    // Nothing changed since: nothing happens.
    gCurrentTask.p[5] = "untouched";
    ed->cmdApply_Click();
    EXPECT_EQ(shown(), first);
    // Brightness writes only the first four parameters, so a marker at index 5 shows whether Apply
    // cleared or rewrote the array.
    EXPECT_EQ(gCurrentTask.p[5], "untouched");
    // Removed again so that the marker does not enter the row confirmed below.
    gCurrentTask.p[5].clear();

    // A second preview after a change starts from the confirmed picture again.
    ed->sldBrightness->setValue(40);
    EXPECT_TRUE(ed->blnSettingsChanged);
    // Called directly instead of through preview(), which would set the changed flag by hand and
    // hide whether the slider had set it.
    ed->cmdApply_Click();
    EXPECT_EQ(gCurrentTask.p[0], "40");
    const QImage second = shown();
    ed->cmdOK_Click();
    // The replay applies 40 once to the snapshot. Had the second preview been drawn over the
    // first, it would contain both 20 and 40 and differ.
    EXPECT_EQ(second, replay());
    EXPECT_TRUE(reports_.isEmpty());
}

// A good preview at 50 % comes first, so that a failure has something to undo: the size must
// return from 80 × 60 to that of the confirmed picture, while the parameters of the good preview
// remain.
TEST_F(TaskPreviewTest, AFailedPreviewIsReportedAndTheConfirmedPictureComesBack) {
    open(tfResize);
    ed->optResize[1]->setChecked(true);
    ed->txtScale->setText("50");
    preview();
    ASSERT_EQ(shown().size(), QSize(80, 60));
    // An empty percentage cannot be read as a number, which makes the preview fail.
    ed->txtScale->setText("");
    ASSERT_TRUE(ed->blnSettingsChanged);
    ed->cmdApply_Click();
    EXPECT_EQ(reports_, QStringList{"FrmMain.cmdApply_Click"});
    EXPECT_EQ(shown(), decoded(frmMainBaskets().gvarConfirmedImage));
    EXPECT_EQ(gCurrentTask.p[1], "50") << "parameters of a failed preview are not written";
    // The flag and the button stay on after a failure, so Apply can be clicked again once the
    // value is corrected.
    EXPECT_TRUE(ed->blnSettingsChanged);
    EXPECT_TRUE(ed->cmdApply->isEnabled());
}

// Effects: the preview makes the batch's call for the row it writes, from its own controls.
TEST_F(TaskPreviewTest, EffectsMakeTheBatchCallAndReportTheirOwnErrors) {
    std::vector<EffectCall> calls;
    const EffectsLibrary previous =
        setEffectsLibrary([&calls](const EffectCall& call, QImage& d, const QImage& s) {
            calls.push_back(call);
            d = QImage(s.size(), QImage::Format_RGB32);
            d.fill(qRgb(1, 2, 3));
        });
    int effects = 0;
    for (const TaskCatalogueEntry& task : taskCatalogue()) {
        if (task.action != TaskAction::Effect)
            continue;
        SCOPED_TRACE(task.id);
        ++effects;
        restart();
        open(task.id);
        // The middle of the slider's range, rounded up when the range has no exact middle: 0 to
        // 100 gives 50, and 1 to 2 gives 2.
        const int v = (ed->sldFilters->minimum() + ed->sldFilters->maximum() + 1) / 2;
        ed->sldFilters->setValue(v);
        ed->picCropBackColor->setBackColor(0x00A0B0);
        calls.clear();
        preview();
        ASSERT_EQ(calls.size(), 1u);
        const std::int32_t value = ed->sldFilters->value();
        EXPECT_EQ(calls[0], *fncEffectCall(task.id, value, 0x00A0B0));
        // 0x00A0B0 is 41136 in decimal. Every effect writes just these two values, the slider's
        // and the colour's.
        EXPECT_EQ(written(), QStringList({QString::number(value), "41136"}));
        EXPECT_EQ(shown().pixel(3, 3), qRgb(1, 2, 3));
        ed->cmdOK_Click();
        // Emptied so that the single call counted next is the replay's and not the preview's.
        calls.clear();
        replay();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], *fncEffectCall(task.id, value, 0x00A0B0));
    }
    // Fixes the number of effects in the catalogue, so that the loop cannot pass by finding none
    // or too few. Adding or removing an effect means changing this number.
    EXPECT_EQ(effects, 55);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();

    // An 8-bit argument out of range: one report, the picture kept, the task previewed.
    restart();
    open(tfWavesSimple);
    // The slider clamps to its maximum, so the limit is raised first to let 300 through, beyond
    // the 255 that 8 bits hold.
    ed->sldFilters->setMaximum(400);
    ed->sldFilters->setValue(300);
    calls.clear();
    preview();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(reports_, QStringList{"FrmMain.subApplyFilter"});
    EXPECT_EQ(shown(), decoded(base_));
    EXPECT_TRUE(frmMainBaskets().blnPreviewed);
    // Unlike the failed resize, an effect that fails reports from subApplyFilter and still leaves
    // its parameters written and the task previewed.
    EXPECT_EQ(gCurrentTask.p[0], "300");
    setEffectsLibrary(previous);
}

}  // namespace
}  // namespace pixmoor::test

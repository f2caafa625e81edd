#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pixmoor::scan {

// What a device tells of one of its options.
struct OptionInfo {
    enum Type { Bool, Int, Fixed, String, Button, Group };
    // The option's name ("resolution"; empty for most groups), the title shown for it and
    // its explanation.
    std::string name;
    QString title;
    QString description;
    enum Unit { NoUnit, Pixel, Bit, Millimetre, Dpi, Percent, Microsecond };
    enum Constraint { NoConstraint, Range, WordList, StringList };
    Type type = Int;
    Unit unit = NoUnit;
    Constraint constraint = NoConstraint;
    // Range: lowest, highest and step (0: any value); WordList: the values.
    double min = 0;
    double max = 0;
    double quant = 0;
    std::vector<double> values;
    QStringList strings;
    bool active = true;
    bool settable = true;
    // The value can be read (some hardware switches can only be set at the device).
    bool readable = true;
    bool advanced = false;
    // Values the option holds: more than one for arrays (gamma tables and the like).
    int count = 1;
};

// An open scanner device: its options by their well-known names, and the reading of images.
// Options and reading belong to one thread at a time; cancel() may come from any thread.
class ScanDevice {
public:
    // nullptr (with `error`) when the device cannot be opened.
    static std::unique_ptr<ScanDevice> open(const QString& name, QString* error);
    ~ScanDevice();
    ScanDevice(const ScanDevice&) = delete;
    ScanDevice& operator=(const ScanDevice&) = delete;

    const QString& name() const { return name_; }

    // The option of that name, also when it is inactive; none when the device has no such
    // option.
    std::optional<OptionInfo> option(const std::string& name) const;
    // Every option in the device's order, groups included (type Group, with their titles).
    std::vector<OptionInfo> options() const;
    // The value of an active boolean, integer or fixed-point option (the first element of an
    // array option).
    std::optional<double> number(const std::string& name) const;
    std::optional<QString> text(const std::string& name) const;
    // Sets an active, settable option; false when the device refuses. The device may round
    // the value to what it can do: read it back for the value in effect.
    bool setNumber(const std::string& name, double value);
    bool setText(const std::string& name, const QString& value);
    // Presses an active button option.
    bool press(const std::string& name);

    enum class ReadStatus { Done, NoDocuments, Cancelled, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        QImage image;
        QString message;
    };
    // Scans one image (all its frames), blocking until it is complete. The device stays in
    // its batch: call endBatch() after the last image.
    ReadResult readImage();
    // Ends the current batch (the feeder's next page is not taken).
    void endBatch();
    // Stops a running readImage() as soon as the device can, or makes the next one give
    // Cancelled at once; any thread.
    void cancel();
    // Forgets an earlier cancel(), before the next readImage() is started.
    void clearCancel() { cancelRequested_ = false; }

private:
    ScanDevice() = default;
    int optionCount() const;
    int indexOf(const std::string& name) const;
    void loadOptionIndex();
    bool control(int index, int action, void* value);

    void* handle_ = nullptr;
    QString name_;
    std::map<std::string, int> index_;
    std::atomic<bool> cancelRequested_ = false;
};

}  // namespace pixmoor::scan

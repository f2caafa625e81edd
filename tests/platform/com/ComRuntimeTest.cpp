/*
 * Checks how failures turn into results, how events reach a sink, and how objects are created by
 * name. A throwing callable goes through guardedCall, which gives back a result and may leave an
 * error object for GetErrorInfo to take once. A SingleConnectionPoint is then led through connect,
 * fire and disconnect, with RecordingSink noting what arrives. RecordingSink also serves as the
 * object the class factory hands out.
 */
#include "platform/com/ClassFactory.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ErrorInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pixmoor::com;

namespace {

// A sink that records the events it gets, and can be told to throw.
class RecordingSink : public IDispatch {
public:
    std::vector<std::pair<DispId, std::vector<Variant>>> Events;
    bool Throw = false;
    HRESULT GetIDsOfNames(const QStringList&, std::vector<DispId>&) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DispId id, std::uint16_t, DispParams& params, Variant*, ExcepInfo*,
                   std::uint32_t*) override {
        if (Throw)
            throw std::runtime_error("handler failed");
        // Args holds the arguments last first, so the reverse iterators put them back in the order
        // the firing side gave them.
        Events.push_back({id, {params.Args.rbegin(), params.Args.rend()}});
        return S_OK;
    }
};

TEST(ErrorInfoTest, FailuresBecomeResultsAndErrorObjects) {
    struct Case {
        const char* Label;
        std::function<void()> Work;
        HRESULT Expected;
        const char* Description;  // nullptr: no error object
    };
    // REGDB_E_CLASSNOTREG is negative, a failure code, and passes through unchanged. The code 5 is
    // positive and would read as success, so E_UNEXPECTED takes its place while the text is kept.
    const Case cases[] = {
        {"success", [] {}, S_OK, nullptr},
        {"exception", [] { throw std::runtime_error("File not found"); }, E_UNEXPECTED,
         "File not found"},
        {"negative system error",
         [] { throw EOleSysError(QStringLiteral("no class"), REGDB_E_CLASSNOTREG); },
         REGDB_E_CLASSNOTREG, "no class"},
        {"positive system error", [] { throw EOleSysError(QStringLiteral("odd"), 5); },
         E_UNEXPECTED, "odd"},
        {"not an exception", [] { throw 42; }, E_UNEXPECTED, nullptr},
    };
    for (const Case& c : cases) {
        // Starts each case without an error object, so one found afterwards can only come from
        // this call.
        SetErrorInfo(std::nullopt);
        EXPECT_EQ(guardedCall(QStringLiteral("IX"), QStringLiteral("X.Y"), c.Work), c.Expected)
            << c.Label;
        const auto info = GetErrorInfo();
        ASSERT_EQ(info.has_value(), c.Description != nullptr) << c.Label;
        if (info) {
            EXPECT_EQ(info->Description, QString::fromUtf8(c.Description)) << c.Label;
            EXPECT_EQ(info->Source, "X.Y");
            EXPECT_EQ(info->InterfaceId, "IX");
        }
        EXPECT_FALSE(GetErrorInfo().has_value()) << "taking the error object clears it";
    }
}

TEST(ConnectionPointTest, OneSinkAtATime) {
    SingleConnectionPoint point;
    int changes = 0;
    point.OnSinkChanged = [&] { ++changes; };
    point.fire(3, {Variant(1)});  // no sink: lost without error

    auto first = std::make_shared<RecordingSink>();
    auto second = std::make_shared<RecordingSink>();
    std::uint32_t cookie = 0, other = 0;
    ASSERT_EQ(point.Advise(first, cookie), S_OK);
    EXPECT_EQ(point.Advise(second, other), CONNECT_E_CANNOTCONNECT);
    // A refused Advise leaves the cookie at 0.
    EXPECT_EQ(other, 0u);
    // Two different values show a swapped order, which one argument could not.
    point.fire(3, {Variant(std::int16_t(2)), Variant(std::int16_t(10))});
    ASSERT_EQ(first->Events.size(), 1u);
    EXPECT_EQ(first->Events[0].first, 3);
    EXPECT_EQ(first->Events[0].second,
              (std::vector<Variant>{Variant(std::int16_t(2)), Variant(std::int16_t(10))}));

    first->Throw = true;
    point.fire(4);  // the handler's exception stops here

    EXPECT_EQ(point.Unadvise(cookie + 1), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point.Unadvise(cookie), S_OK);
    EXPECT_EQ(point.Advise(second, other), S_OK);
    // The three changes are the first Advise, the matching Unadvise and the second Advise. The
    // refused Advise and the Unadvise with a wrong cookie do not count.
    EXPECT_EQ(changes, 3);
}

TEST(ClassFactoryTest, CreatesByProgIdOrClassId) {
    int created = 0;
    registerClass(QStringLiteral("Test.Thing"),
                  QStringLiteral("{0000ABCD-0000-0000-0000-000000000001}"), [&] {
                      ++created;
                      return DispatchPtr(std::make_shared<RecordingSink>());
                  });
    DispatchPtr object;
    // Lower case against the registered "Test.Thing": program names are found whatever their case.
    EXPECT_EQ(createObject(QStringLiteral("test.thing"), object), S_OK);
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(createObject(QStringLiteral("{0000abcd-0000-0000-0000-000000000001}"), object), S_OK);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(classIdOf(QStringLiteral("Test.Thing")), "{0000ABCD-0000-0000-0000-000000000001}");
    EXPECT_EQ(createObject(QStringLiteral("Test.Missing"), object), REGDB_E_CLASSNOTREG);
    // The object still held the result of the call before, so null here shows that a failed
    // creation clears it.
    EXPECT_EQ(object, nullptr);
}

}  // namespace

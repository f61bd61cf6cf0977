/*
 * Tests the property map and reference counting of the kit's objects. Each UiObject holds a native
 * object with a property map keyed by name; copies share it, and the last release frees it, which
 * the tests see through nativeFrees(). A moved-from object holds none and gives zeros and empties.
 * Type and name are stored as properties: the type as the given pointer, the name as an owned heap
 * copy.
 */
#include "uikit/windows/ui_object.h"

#include <gtest/gtest.h>

#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// The frees counter is reset first; the native object is freed only when the last copy goes, so
// the count stays 0 until `first` leaves its scope.
TEST(UiObjectProperties, CopiesShareOneNativeObjectAndItsMap) {
    testing_support::nativeFrees() = 0;
    {
        testing_support::CountedControl first;
        EXPECT_EQ(first.referenceCount(), 1);
        {
            UiControl second = first;
            EXPECT_EQ(second.nativeObject(), first.nativeObject());
            EXPECT_EQ(first.referenceCount(), 2);
            second.setProperty("Border", 4);
            EXPECT_EQ(first.getProperty("Border"), 4) << "set through one copy, read through the other";
        }
        EXPECT_EQ(first.referenceCount(), 1);
        EXPECT_EQ(testing_support::nativeFrees(), 0);
    }
    EXPECT_EQ(testing_support::nativeFrees(), 1);
}

// getProperty gives 0 both for a stored zero and for a missing name; only hasProperty tells them
// apart. removeProperty gives 1 when it removed something and 0 when nothing was there.
TEST(UiObjectProperties, AbsentAndZeroAreToldApartByHas) {
    UiObject object;
    object.setProperty("zero", 0);
    EXPECT_EQ(object.getProperty("zero"), 0);
    EXPECT_EQ(object.getProperty("never"), 0);
    EXPECT_TRUE(object.hasProperty("zero"));
    EXPECT_FALSE(object.hasProperty("never"));
    EXPECT_EQ(object.setProperty("zero", 1), 1);
    EXPECT_EQ(object.removeProperty("zero"), 1);
    EXPECT_EQ(object.removeProperty("zero"), 0);
}

// "hWnd" is listed before "Border" although it was set second: the list follows the map's order,
// not the order of insertion.
TEST(UiObjectProperties, NamesAreListedInTheMapsOrder) {
    UiObject object;
    object.setProperty("Border", 1);
    object.setProperty("hWnd", 0);
    std::vector<std::string> names;
    ASSERT_EQ(object.propertyNames(names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"hWnd", "Border"}));
}

// The move leaves `source` without a native object. Every query then gives 0, false or empty, and
// propertyNames leaves the caller's vector untouched.
TEST(UiObjectProperties, AnObjectWithoutNativeObjectAnswersNeutrally) {
    UiObject source;
    UiObject moved = std::move(source);
    UiObject& empty = source;
    EXPECT_EQ(empty.nativeObject(), nullptr);
    EXPECT_EQ(empty.setProperty("a", 1), 0);
    EXPECT_EQ(empty.getProperty("a"), 0);
    EXPECT_FALSE(empty.hasProperty("a"));
    EXPECT_EQ(empty.removeProperty("a"), 0);
    EXPECT_EQ(empty.referenceCount(), 0);
    std::vector<std::string> names{"kept"};
    EXPECT_EQ(empty.propertyNames(names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"kept"}) << "the list is left alone";
    EXPECT_EQ(empty.type(), "");
    EXPECT_FALSE(empty.shareNativeObject(moved.nativeObject())) << "refused without a native object";
}

// Null is refused. Sharing its own object leaves the count at 1, and sharing b's object raises b's
// count to 2.
TEST(UiObjectProperties, SharingAddsTheNewReferenceBeforeReleasingTheOld) {
    UiObject a, b;
    EXPECT_FALSE(a.shareNativeObject(nullptr));
    EXPECT_TRUE(a.shareNativeObject(a.nativeObject()));
    EXPECT_EQ(a.referenceCount(), 1) << "sharing its own native object changes nothing";
    EXPECT_TRUE(a.shareNativeObject(b.nativeObject()));
    EXPECT_EQ(a.nativeObject(), b.nativeObject());
    EXPECT_EQ(b.referenceCount(), 2);
}

// The type property holds the caller's pointer itself, so the text must outlive the object.
// Setting the name again replaces the earlier copy.
TEST(UiObjectNames, TypeIsTheGivenTextAndNameAnOwnedCopy) {
    static const char kKind[] = "\xB4\xB0\xBF\xDA";  // a class kind in code page 936
    UiObject object;
    EXPECT_EQ(object.type(), "");
    object.setType(kKind);
    EXPECT_EQ(object.getProperty(prop::kType), reinterpret_cast<std::intptr_t>(kKind)) << "not copied";
    EXPECT_EQ(object.type(), kKind);

    object.setName("first");
    object.setName("second");
    EXPECT_EQ(object.name(), "second");
    // An empty name still gets a heap copy of its terminator, so the property is non-zero while
    // name() reads empty.
    object.setName("");
    EXPECT_NE(object.getProperty(prop::kName), 0) << "a one-byte copy";
    EXPECT_EQ(object.name(), "");
}

// Even an empty text gets a non-null copy holding just the terminator; each copy is freed with
// heapFree.
TEST(UiObjectNames, HeapCopyTextKeepsItsTerminator) {
    char* copy = heapCopyText("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    heapFree(copy);
    char* empty = heapCopyText("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    heapFree(empty);
}

// A control's routine table has kWindowSlotCount slots, with release, window procedure,
// reflected-message and destroy routines at their fixed slots.
TEST(UiObjectNativeObject, TheWindowLevelsAreInstalledInTheTable) {
    UiControl control;
    UiNativeObject* native = control.nativeObject();
    ASSERT_EQ(native->slotCount(), static_cast<std::size_t>(kWindowSlotCount));
    EXPECT_EQ(native->routines[UiNativeObject::kRelease], &UiObject::releaseNative);
    EXPECT_EQ(native->routines[kWindowProcedureSlot], &windowProcedureSlot<&UiControl::windowProc>);
    EXPECT_EQ(native->routines[kReflectedMessageSlot], &windowProcedureSlot<&UiObject::onReflectedMessage>);
    EXPECT_EQ(native->routines[kOnDestroySlot], &onDestroySlot<&UiControl::onDestroy>);
    EXPECT_NE(UiNativeObject::propertyMap(native), nullptr);
}

}  // namespace
}  // namespace zorv

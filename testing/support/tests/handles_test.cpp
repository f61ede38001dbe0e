// The scoped Win32 handles of winlib/handles.h: what they hold is closed on
// scope exit, by Reset, by a move over it and by Receive; SelectedObject puts
// the replaced object back. A kernel object's life is seen through its name:
// a named event can be opened only while a handle to it is open.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>

#include "winlib/handles.h"

namespace {

using winlib::KernelHandle;

// A name of this process's own, so that test programs side by side do not meet.
std::string EventName(const char* which)
{
    // The process id separates processes that run at the same time, and `which` separates the
    // events of one program.
    return "Local\\KelvarroHandlesTest-" + std::to_string(GetCurrentProcessId()) + "-" + which;
}

HANDLE NewEvent(const std::string& name)
{
    // The event is manual-reset and starts unsignalled, but its state plays no part here. The name
    // must be unused: CreateEventA opens an event that exists already instead of failing, and then
    // closing one handle would not end the name.
    return CreateEventA(nullptr, TRUE, FALSE, name.c_str());
}

bool EventExists(const std::string& name)
{
    // The probe is itself an open handle to the event, so it has to be closed again on return. If
    // it stayed open, asking would keep the name alive and later checks for its end would fail.
    const KernelHandle probe(OpenEventA(SYNCHRONIZE, FALSE, name.c_str()));
    return static_cast<bool>(probe);
}

bool IsOpenHandle(HANDLE handle)
{
    DWORD flags = 0;
    // The call fails for a value that is not an open handle of this process. The flags are not
    // used, only the result counts.
    return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(KernelHandle, ClosesOnScopeExit)
{
    const std::string name = EventName("scope");
    {
        const KernelHandle event(NewEvent(name));
        ASSERT_TRUE(event);
        EXPECT_TRUE(IsOpenHandle(event.Get()));
        EXPECT_TRUE(EventExists(name));
    }
    EXPECT_FALSE(EventExists(name));
}

TEST(KernelHandle, ResetClosesTheOldAndHoldsTheNew)
{
    const std::string first = EventName("first");
    const std::string second = EventName("second");
    KernelHandle event(NewEvent(first));
    // The argument is evaluated first, so both events exist for a moment before the old one is
    // closed. With equal names the new handle would open the old event.
    event.Reset(NewEvent(second));
    EXPECT_FALSE(EventExists(first));
    EXPECT_TRUE(EventExists(second));
    event.Reset();
    EXPECT_FALSE(event);
    EXPECT_FALSE(EventExists(second));
}

TEST(KernelHandle, MoveHandsOverAndAMoveOverClosesWhatWasHeld)
{
    const std::string moved = EventName("moved");
    const std::string overwritten = EventName("overwritten");
    KernelHandle source(NewEvent(moved));
    // The raw value is noted before the move, as the source no longer has it afterwards.
    const HANDLE raw = source.Get();
    KernelHandle target(std::move(source));
    EXPECT_FALSE(source) << "a handle that is moved from holds nothing";
    EXPECT_EQ(target.Get(), raw);
    EXPECT_TRUE(EventExists(moved));

    KernelHandle other(NewEvent(overwritten));
    // `overwritten` had a single handle, so its name ends with this assignment, while the handle
    // to `moved` passes on with its value unchanged.
    other = std::move(target);
    EXPECT_FALSE(EventExists(overwritten));
    EXPECT_EQ(other.Get(), raw);
    // The name can end here only if neither `source` nor `target` has kept a second open handle.
    other.Close();
    EXPECT_FALSE(EventExists(moved));
}

TEST(KernelHandle, ReceiveClosesTheOldOneBeforeTheNewIsWritten)
{
    const std::string old = EventName("old");
    const std::string source = EventName("source");
    const KernelHandle original(NewEvent(source));
    KernelHandle copy(NewEvent(old));
    // Receive runs while the arguments are evaluated, so the old event is closed before
    // DuplicateHandle writes the new value. Were the old value just overwritten, its handle would
    // stay open and the name `old` would still be found.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), original.Get(), GetCurrentProcess(), copy.Receive(), 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    EXPECT_FALSE(EventExists(old));
    EXPECT_TRUE(IsOpenHandle(copy.Get()));
    // Both handles are open at once on the same event, so their values must differ.
    EXPECT_NE(copy.Get(), original.Get());
}

TEST(KernelHandle, ReleaseGivesUpWithoutClosingAndNoneIsNeverClosed)
{
    const std::string name = EventName("released");
    HANDLE raw = nullptr;
    {
        KernelHandle event(NewEvent(name));
        // From here the raw value is the only way to close the event, which is why the test calls
        // CloseHandle itself below.
        raw = event.Release();
        EXPECT_FALSE(event);
    }
    EXPECT_TRUE(EventExists(name));
    EXPECT_TRUE(CloseHandle(raw));

    KernelHandle invalid(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(invalid) << "INVALID_HANDLE_VALUE counts as none";
    EXPECT_TRUE(invalid.Close()) << "nothing to close is no failure";
}

TEST(SelectedObject, PutsTheReplacedObjectBack)
{
    const winlib::CreatedDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    const HGDIOBJ before = GetCurrentObject(dc.Get(), OBJ_BRUSH);
    const winlib::BrushHandle brush(CreateSolidBrush(RGB(1, 2, 3)));
    {
        // The brush is declared outside this block, so it is deselected before it is deleted; GDI
        // objects are not to be deleted while selected into a device context.
        const winlib::SelectedObject selected(dc.Get(), brush.Get());
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), brush.Get());
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), before);
    {
        const winlib::SelectedObject nothing(dc.Get(), nullptr);
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), before) << "a null object selects nothing";
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), before);
}

} // namespace

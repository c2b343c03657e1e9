// The Java side of the native bridge tests: static methods the way an
// activity class exposes them to native code.
package hstest;

public final class BridgeProbe {
    public static int calls;

    public static void ping() {
        calls++;
    }

    public static void fail() {
        throw new IllegalStateException("raised on purpose");
    }

    public static String language() {
        return "ca";
    }

    public static String nothing() {
        return null;
    }

    public static String threadCount() {
        return Integer.toString(Thread.activeCount());
    }
}

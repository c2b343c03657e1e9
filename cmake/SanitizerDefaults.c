/* Run-time defaults for every program of a sanitized build (HS_SANITIZE).
 *
 * intercept_tls_get_addr=0: the __tls_get_addr interceptor of GCC 12's
 * sanitizer runtime takes a dynamic TLS block that happens to start 16 bytes
 * into a page for an old glibc layout, and reads the allocator's chunk header
 * in front of it as the block's address and size. The leak check at exit then
 * scans that made-up range and its tracer dies on a segfault ("Tracer caught
 * signal 11"), failing a program that ran cleanly. Mesa's rasteriser threads
 * hold such blocks, so every program that opens a GL context can hit it, by
 * chance. Without the interceptor the check skips dynamic TLS blocks, which
 * only the GL driver's libraries have here. Runtimes from GCC 14 and LLVM 17
 * on read the block correctly; the option can go when the toolchain moves.
 *
 * A program that needs more options defines hs_sanitizer_extra_options(). */
extern const char* hs_sanitizer_extra_options(void) __attribute__((weak));

static void append(char* out, unsigned long size, unsigned long* used, const char* text) {
    while (*text && *used + 1 < size) out[(*used)++] = *text++;
    out[*used] = '\0';
}

/* Called by the runtime before main and before any constructor: no heap. */
const char* __asan_default_options(void) {
    static char options[512];
    unsigned long used = 0;
    append(options, sizeof options, &used, "intercept_tls_get_addr=0");
    if (hs_sanitizer_extra_options) {
        append(options, sizeof options, &used, ":");
        append(options, sizeof options, &used, hs_sanitizer_extra_options());
    }
    return options;
}

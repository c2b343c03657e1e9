/* A thread-local block that lives in dynamic TLS: each thread that touches it
 * gets its own heap allocation, 48 bytes as in a small driver structure. */
static __thread char block[48];

char* hs_touch_dynamic_tls(void) {
    block[0] = 1;
    return block;
}

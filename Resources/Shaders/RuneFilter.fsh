// Rune glow: the body of a protected creature re-lit by a cold violet-blue
// magic. Dark parts take a deep violet, bright parts burn towards a pale cyan,
// and a little of the original colour shows through so the figure stays
// readable. Alpha is kept; the glow is scaled by alpha for premultiplied edges.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float level = clamp(grey / max(c.a, 0.001), 0.0, 1.0);
    vec3 deep = vec3(0.36, 0.10, 0.78);
    vec3 bright = vec3(0.62, 0.95, 1.00);
    vec3 glow = mix(deep, bright, smoothstep(0.05, 0.85, level)) * c.a;
    vec3 lit = mix(c.rgb, glow, 0.70) + glow * 0.25;
    gl_FragColor = vec4(min(lit, vec3(c.a)), c.a);
}

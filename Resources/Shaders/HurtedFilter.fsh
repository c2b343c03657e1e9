// Hurt flash: the body of a creature that was hit, whitened almost to pure
// white while keeping its alpha, with a faint warm cast so the flash does not
// read as a light effect. White is vec3(alpha) so premultiplied edges stay clean.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    vec3 white = vec3(1.0, 0.96, 0.92) * c.a;
    gl_FragColor = vec4(mix(c.rgb, white, 0.85), c.a);
}
